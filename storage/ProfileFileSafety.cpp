#include "storage/ProfileFileSafety.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileRead.h"
#include "platform/json/JsonUtf8.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonFileHelper.h"

namespace {

void Trace(const std::string& text) { DebugOutput(std::string_view(text)); }

// The kept copies of the file called name in folder, oldest first (their time
// stamps sort as text).
std::vector<std::filesystem::path> BadCopiesOf(const std::filesystem::path& folder,
                                               const std::string& name) {
  std::vector<std::filesystem::path> copies;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string found = it->path().filename().string();
    // <name>.YYYY_MM_DD_hh_mm_ss_mmm.bad
    if (found.size() == name.size() + 1 + 23 + 4 && found.compare(0, name.size(), name) == 0 &&
        found[name.size()] == '.' && found.ends_with(".bad")) {
      copies.push_back(it->path());
    }
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

void RemoveOldCopies(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> copies =
      BadCopiesOf(file.parent_path(), file.filename().string());
  for (size_t i = 0; i + kMaxBadCopies < copies.size(); ++i) {
    std::error_code error;
    std::filesystem::remove_all(copies[i], error);
    Trace("removed the old copy " + copies[i].string() +
          (error ? " failed: " + error.message() : std::string()) + "\n");
  }
}

}  // namespace

bool IsSafeFileName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
         name.find("..") == name.npos;
}

StoredDocument ReadStoredDocument(const DuiLib::CDuiString& path, const JsonSkip* skip) {
  StoredDocument document;
  platform::FileReadResult read = JsonFileHelper::ReadFile(path);
  if (read.Missing()) return document;
  document.state = StoredDocument::State::Damaged;
  if (!read.Read()) {
    document.reason = platform::DescribeReadFailure(read, JsonFileHelper::kMaxFileSize);
    return document;
  }
  if (read.bytes.empty()) {
    Trace(path.str() + " is empty: taken as missing and written anew\n");
    document.state = StoredDocument::State::Missing;
    return document;
  }
  std::string_view text = read.bytes;
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  size_t line = 0;
  std::optional<Json::Value> parsed = ParseJsonTextReporting(text, skip, &line);
  if (!parsed) {
    document.reason = zero == 0 ? std::string("a NUL byte at its start")
                                : "not JSON at line " + std::to_string(line);
    if (zero != std::string_view::npos && zero != 0) {
      document.reason += " (a NUL byte at offset " + std::to_string(zero) + ")";
    }
    return document;
  }
  if (!parsed->isObject()) {
    document.reason = "not a JSON object";
    return document;
  }
  document.state = StoredDocument::State::Parsed;
  document.root = std::move(*parsed);
  document.notUtf8 = HoldsTextNotUtf8(document.root);
  return document;
}

bool KeepBeforeRewrite(const DuiLib::CDuiString& path, const StoredDocument& document) {
  if (document.Damaged()) return KeepBadCopy(path, document.reason);
  if (document.notUtf8) return KeepBadCopy(path, kNotUtf8Reason);
  return true;
}

bool KeepBadCopy(const DuiLib::CDuiString& path, std::string_view reason) {
  const std::string bad = path.str() + "." + JsonFileHelper::MakeTimeStamp() + ".bad";
  const std::string what = path.str() + " is damaged (" + std::string(reason) + ")";
  const int copyError = platform::CopyFileDurably(path.str(), bad);
  if (copyError == 0) {
    Trace(what + "; kept as " + bad + "\n");
    RemoveOldCopies(path.str());
    return true;
  }
  const int moveError = platform::MoveFileAside(path.str(), bad);
  if (moveError == 0) {
    const int flushError = platform::FlushFolder(std::filesystem::path(path.str()).parent_path());
    Trace(what + "; it could not be copied (" + strerror(copyError) + ") and was moved to " +
          bad + (flushError != 0 ? std::string(" (folder not flushed)") : std::string()) + "\n");
    RemoveOldCopies(path.str());
    return true;
  }
  Trace(what + "; it could neither be copied (" + strerror(copyError) + ") nor moved aside (" +
        strerror(moveError) + "), so nothing is written in its place\n");
  return false;
}
