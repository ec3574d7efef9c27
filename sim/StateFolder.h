#pragma once

#include <string>
#include <string_view>

#include "platform/files/UniqueFd.h"

namespace sim {

// The folder the simulators dump their state into, created when missing and
// ending in one '/'; empty (no dumps) stays empty.
std::string PrepareStateFolder(std::string folder);

// Whether the simulators may write in the folder (PrepareStateFolder's). One
// that cannot be used (a file in its place, no permission) is told once, as
// the data folders are, and then nothing is written there.
bool StateFolderUsable(const std::string& folder);

// True when something other than a regular file stands at path (a symbolic
// link, a named pipe, a folder, a device): the user's, so the simulators
// neither read nor replace it. Traced once per path; never follows a link.
bool StateFileRefused(const std::string& path);

// Opens the state file at path with flags (O_RDONLY, or O_WRONLY with
// O_CREAT/O_APPEND) without following a symbolic link and without waiting
// (a named pipe, a device), and only when it is a regular file. Anything
// else is refused: traced once per path, and no descriptor.
platform::UniqueFd OpenStateFile(const std::string& path, int flags);

// Replaces the file at path with text through a temporary file and a rename,
// so a reader sees the old text or the new one whole. Not flushed to disk:
// the dumps are for watching a run, and a flush under the device's lock
// would hold up its replies. Something other than a regular file at path
// (a link, a pipe, a folder) is left alone. False (traced once per path)
// when it fails.
bool ReplaceStateFile(const std::string& path, std::string_view text);

// A file of lines that only grows: each Append is one write at its end, so a
// reader sees whole lines (and at most a last one still being written).
class AppendOnlyFile {
 public:
  // Whether Open empties a file already there.
  enum class Start { Empty, Kept };

  AppendOnlyFile() = default;
  ~AppendOnlyFile();
  AppendOnlyFile(const AppendOnlyFile&) = delete;
  AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

  // Opens the regular file at path, made when missing (OpenStateFile); false
  // (traced once per path) when it cannot be.
  bool Open(const std::string& path, Start start = Start::Empty);
  void Close();
  bool IsOpen() const { return fd_.valid(); }
  void Append(std::string_view line);

 private:
  platform::UniqueFd fd_;
  std::string path_;
};

}  // namespace sim
