#pragma once

#include <json/value.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "dui/CDuiString.h"
#include "platform/files/FileRead.h"

// The JSON file utility every reader and writer of the program's files goes
// through. It has no state; objects hold one as a member out of habit.
class JsonFileHelper {
 public:
  // Files larger than this read as empty.
  static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

  // Local time as year_month_day_hour_minute_second_millisecond, for example
  // 2024_07_19_09_05_03_007. Never the same identifier twice in a process:
  // a call in the same millisecond as the last one, or one that finds local
  // time set back, takes the last identifier plus one millisecond.
  static std::string MakeTimeStamp();
  // How many stamps MakeFreeTimeStamp tries before it gives up.
  static constexpr int kMaxFreeNameTries = 500;
  // A time stamp whose file <folder><stamp><extension> does not exist yet;
  // empty (traced) when the folder cannot be looked into (not a folder, no
  // permission, a name too long) or kMaxFreeNameTries stamps were taken.
  static std::string MakeFreeTimeStamp(const DuiLib::CDuiString& folder,
                                       std::string_view extension);

  // The file's bytes, or why there are none (missing, unreadable, too large).
  static platform::FileReadResult ReadFile(const DuiLib::CDuiString& path);
  // The file's bytes up to its first zero byte; empty when it is missing,
  // unreadable or larger than kMaxFileSize.
  static std::string ReadFileText(const DuiLib::CDuiString& path);
  // The parsed document, or a null value when the file is empty or not JSON.
  static Json::Value ReadJsonFile(const DuiLib::CDuiString& path);
  // Replaces the file with the value's styled text and one more line end.
  // 0 on success; otherwise nonzero, with the old file left as it was.
  static int WriteStyledJsonFile(const Json::Value& value, const DuiLib::CDuiString& path);
  // The file name without its folder and extension.
  static DuiLib::CDuiString GetFileTitle(const DuiLib::CDuiString& path);
};
