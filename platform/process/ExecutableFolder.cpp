#include "platform/process/ExecutableFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/trace/DebugOutput.h"

namespace platform {

std::string ExecutableFolder() {
  std::string path(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
    DebugOutput(std::string("cannot read /proc/self/exe: ") + std::strerror(errno) + "\n");
    return "./";
  }
  path.resize(static_cast<size_t>(length));
  // Cutting after the last '/' also drops a " (deleted)" mark of a replaced executable.
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace platform
