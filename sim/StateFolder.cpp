#include "sim/StateFolder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "platform/files/FileRead.h"
#include "platform/files/UniqueFd.h"
#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"

namespace sim {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// A file that fails keeps failing on every change: its first failure is told.
void TraceOnce(const std::string& path, const std::string& text) {
  static std::mutex lock;
  static std::set<std::string> told;
  {
    std::lock_guard guard(lock);
    if (!told.insert(path).second) return;
  }
  DebugOutput("sim: " + text + "\n");
}

void TraceFailure(const char* what, const std::string& path, int error) {
  platform::FileReadResult failed;
  failed.status = platform::FileReadResult::Status::Unreadable;
  failed.error = error;
  TraceOnce(path, std::string("cannot ") + what + " " + path + ": " +
                      platform::DescribeReadFailure(failed, 0));
}

void TraceRefusal(const std::string& path, const std::string& why) {
  TraceOnce(path, path + " is not used: " + why);
}

std::string TypeWords(mode_t mode) {
  platform::FileReadResult refused;
  refused.status = platform::FileReadResult::Status::Unreadable;
  refused.type = mode & S_IFMT;
  refused.error = S_ISDIR(mode) ? EISDIR : EINVAL;
  return platform::DescribeReadFailure(refused, 0);
}

// Why what stands at path cannot be a state file, in words; empty when
// nothing or a regular file is there.
std::string StateFilePlaceProblem(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return TypeWords(info.st_mode);
}

}  // namespace

std::string PrepareStateFolder(std::string folder) {
  if (folder.empty()) return folder;
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

bool StateFolderUsable(const std::string& folder) {
  std::string name = folder;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return platform::MakeUserFolder(name);
}

bool StateFileRefused(const std::string& path) {
  const std::string place = StateFilePlaceProblem(path);
  if (!place.empty()) TraceRefusal(path, place);
  return !place.empty();
}

platform::UniqueFd OpenStateFile(const std::string& path, int flags) {
  platform::UniqueFd fd(
      ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
  if (!fd.valid()) {
    const int error = errno;
    if (error == ENOENT && (flags & O_CREAT) == 0) return fd;
    const std::string place = StateFilePlaceProblem(path);
    if (!place.empty()) {
      TraceRefusal(path, place);
    } else {
      TraceFailure("open", path, error);
    }
    return fd;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    TraceFailure("open", path, errno);
    fd.reset();
  } else if (!S_ISREG(info.st_mode)) {
    TraceRefusal(path, TypeWords(info.st_mode));
    fd.reset();
  }
  return fd;
}

bool ReplaceStateFile(const std::string& path, std::string_view text) {
  // A rename would replace a link or a pipe the user put there.
  if (StateFileRefused(path)) return false;
  const size_t slash = path.rfind('/');
  std::string temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
  platform::UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) {
    TraceFailure("write", path, errno);
    return false;
  }
  // A close that fails may have lost the text: no rename then.
  bool written = ::fchmod(fd.get(), 0644) == 0 && WriteAll(fd.get(), text);
  int error = written ? 0 : errno;
  if (const int closed = fd.close(); closed != 0 && written) {
    error = closed;
    written = false;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    written = false;
  }
  if (!written) {
    TraceFailure("write", path, error);
    ::unlink(temporary.c_str());
  }
  return written;
}

AppendOnlyFile::~AppendOnlyFile() { Close(); }

void AppendOnlyFile::Close() {
  fd_.reset();
}

bool AppendOnlyFile::Open(const std::string& path, Start start) {
  Close();
  path_ = path;
  fd_ = OpenStateFile(path, O_WRONLY | O_CREAT | O_APPEND);
  if (fd_.valid() && start == Start::Empty && ::ftruncate(fd_.get(), 0) != 0) {
    TraceFailure("empty", path, errno);
    fd_.reset();
  }
  return fd_.valid();
}

void AppendOnlyFile::Append(std::string_view line) {
  if (fd_.valid() && !WriteAll(fd_.get(), line)) TraceFailure("append to", path_, errno);
}

}  // namespace sim
