#pragma once

#include <string>
#include <string_view>

#include "platform/files/UniqueFd.h"

namespace sim {

// The folder the simulators dump their state into, created when missing and
// ending in one '/'; empty (no dumps) stays empty.
std::string PrepareStateFolder(std::string folder);

// Replaces the file at path with text through a temporary file and a rename,
// so a reader sees the old text or the new one whole. Not flushed to disk:
// the dumps are for watching a run, and a flush under the device's lock
// would hold up its replies. False (traced) when it fails.
bool ReplaceStateFile(const std::string& path, std::string_view text);

// A file of lines that only grows: each Append is one write at its end, so a
// reader sees whole lines (and at most a last one still being written).
class AppendOnlyFile {
 public:
  AppendOnlyFile() = default;
  ~AppendOnlyFile();
  AppendOnlyFile(const AppendOnlyFile&) = delete;
  AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

  // Starts the file empty at path; false (traced) when it cannot be made.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_.valid(); }
  void Append(std::string_view line);

 private:
  platform::UniqueFd fd_;
  std::string path_;
};

}  // namespace sim
