#include "storage/JsonFileHelper.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/trace/DebugOutput.h"
#include "storage/AtomicFile.h"
#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"

using DuiLib::CDuiString;

namespace {

// Year, month, day, hour, minute, second, millisecond: compared field by field.
using StampFields = std::array<int, 7>;

StampFields LocalTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = now.time_since_epoch();
  const time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
  const int millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
  struct tm local {};
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     millisecond};
}

// The fields one millisecond later, as a calendar counts (the fields are
// treated as universal time, so no daylight-saving step interferes).
StampFields OneMillisecondLater(const StampFields& fields) {
  if (fields[6] < 999) {
    StampFields next = fields;
    ++next[6];
    return next;
  }
  struct tm calendar {};
  calendar.tm_year = fields[0] - 1900;
  calendar.tm_mon = fields[1] - 1;
  calendar.tm_mday = fields[2];
  calendar.tm_hour = fields[3];
  calendar.tm_min = fields[4];
  calendar.tm_sec = fields[5] + 1;
  const time_t seconds = timegm(&calendar);
  struct tm next {};
  gmtime_r(&seconds, &next);
  return {next.tm_year + 1900,
          next.tm_mon + 1,
          next.tm_mday,
          next.tm_hour,
          next.tm_min,
          next.tm_sec,
          0};
}

}  // namespace

std::string JsonFileHelper::MakeTimeStamp() {
  static std::mutex mutex;
  static std::optional<StampFields> lastIssued;
  StampFields fields = LocalTimeNow();
  {
    std::lock_guard lock(mutex);
    if (lastIssued && fields <= *lastIssued) {
      fields = OneMillisecondLater(*lastIssued);
    }
    lastIssued = fields;
  }
  char text[200];
  std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", fields[0], fields[1],
                fields[2], fields[3], fields[4], fields[5], fields[6]);
  return text;
}

std::string JsonFileHelper::MakeFreeTimeStamp(const CDuiString& folder,
                                              std::string_view extension) {
  // Each try takes a new stamp, so only a folder full of future stamps or one
  // that cannot be looked into ends the search.
  int error = 0;
  for (int tries = 0; tries < kMaxFreeNameTries; ++tries) {
    std::string stamp = MakeTimeStamp();
    const std::string path = folder.str() + stamp + std::string(extension);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) continue;
    if (errno == ENOENT) return stamp;
    error = errno;
    break;
  }
  DebugOutput(std::string_view("no free name for a new " + std::string(extension) + " file in " +
                               folder.str() + ": " +
                               (error != 0 ? std::string(strerror(error))
                                           : std::to_string(kMaxFreeNameTries) + " names taken") +
                               "\n"));
  return std::string();
}

platform::FileReadResult JsonFileHelper::ReadFile(const CDuiString& path) {
  platform::FileReadResult result = platform::ReadWholeFile(path.str(), kMaxFileSize);
  const int openError = result.Read() || result.status == platform::FileReadResult::Status::TooLarge
                            ? 0
                            : result.error;
  char line[64];
  std::snprintf(line, sizeof line, "readjsonFile 错误吗：：%d\n", openError);
  DebugOutput(std::string_view(line));
  if (!result.Read() && !result.Missing()) {
    DebugOutput(std::string_view("readjsonFile: " + path.str() + " is " +
                                 platform::DescribeReadFailure(result, kMaxFileSize) + "\n"));
  }
  return result;
}

std::string JsonFileHelper::ReadFileText(const CDuiString& path) {
  platform::FileReadResult result = ReadFile(path);
  if (!result.Read()) {
    return std::string();
  }
  std::string text = std::move(result.bytes);
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) {
    text.resize(zero);
  }
  return text;
}

Json::Value JsonFileHelper::ReadJsonFile(const CDuiString& path) {
  const std::string text = ReadFileText(path);
  if (text.empty()) {
    DebugOutput(std::string_view(path.str() + "\n"));
    return Json::Value();
  }
  std::optional<Json::Value> root = ParseJsonText(text);
  return root ? std::move(*root) : Json::Value();
}

int JsonFileHelper::WriteStyledJsonFile(const Json::Value& value, const CDuiString& path) {
  std::string text = WriteStyledJson(value);
  text += '\n';
  return WriteFileAtomically(path.str(), text);
}

CDuiString JsonFileHelper::GetFileTitle(const CDuiString& path) {
  const std::string& text = path.str();
  const size_t slash = text.find_last_of("/\\");
  std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    name.resize(dot);
  }
  return CDuiString(name);
}
