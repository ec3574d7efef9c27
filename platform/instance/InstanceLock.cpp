#include "platform/instance/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/UniqueFd.h"
#include "platform/trace/DebugOutput.h"

namespace platform {

std::filesystem::path DefaultInstanceLockFile() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / "TQ580.lock";
  return "/tmp/TQ580-" + std::to_string(::getuid()) + ".lock";
}

bool ClaimInstanceLock(const std::filesystem::path& file) {
  // O_NOFOLLOW: in a shared /tmp another user could plant a link.
  UniqueFd lock(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock.valid()) {
    DebugOutput("instance: cannot open " + file.string() + ": " + std::strerror(errno) +
                ", running without the single-instance rule\n");
    return true;
  }
  int result;
  do {
    result = ::flock(lock.get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    lock.release();  // the descriptor stays open for the life of the process
    return true;
  }
  int error = errno;
  if (error == EWOULDBLOCK) return false;
  DebugOutput("instance: cannot lock " + file.string() + ": " + std::strerror(error) +
              ", running without the single-instance rule\n");
  return true;
}

}  // namespace platform
