#include "platform/files/AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

// A hidden name beside the target, so folder listings by extension skip it.
std::string TemporaryPattern(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

int Fail(const char* step, const std::string& path, int error) {
  DebugOutput("WriteFileAtomically: " + std::string(step) + " failed for " + path + ": " +
              strerror(error) + "\n");
  return error != 0 ? error : EIO;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // Every file of ours has an absolute path; a relative one comes from a data
  // folder that could not be found and would land in the working directory.
  if (path.empty() || path.front() != '/') {
    return Fail("checking the path (not absolute)", path, EINVAL);
  }
  std::string temporary = TemporaryPattern(path);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return Fail("creating a temporary file", path, errno);
  }
  auto abandon = [&](const char* step) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return Fail(step, path, error);
  };

  // mkostemp makes the file private; keep the mode the target had.
  struct stat existing {};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0) {
    return abandon("setting the mode");
  }
  if (!WriteAll(fd, bytes)) {
    return abandon("writing");
  }
  if (::fsync(fd) != 0) {
    return abandon("flushing");
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Fail("closing", path, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Fail("renaming", path, error);
  }
  return 0;
}

}  // namespace platform
