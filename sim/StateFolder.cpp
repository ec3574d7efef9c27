#include "sim/StateFolder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files/UniqueFd.h"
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

void TraceFailure(const char* what, const std::string& path) {
  DebugOutput("sim: cannot " + std::string(what) + " " + path + ": " + std::strerror(errno));
}

}  // namespace

std::string PrepareStateFolder(std::string folder) {
  if (folder.empty()) return folder;
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

bool ReplaceStateFile(const std::string& path, std::string_view text) {
  const size_t slash = path.rfind('/');
  std::string temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
  platform::UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) {
    TraceFailure("write", path);
    return false;
  }
  // A close that fails may have lost the text: no rename then.
  bool written = ::fchmod(fd.get(), 0644) == 0 && WriteAll(fd.get(), text);
  if (const int error = fd.close(); error != 0 && written) {
    errno = error;
    written = false;
  }
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    TraceFailure("write", path);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

AppendOnlyFile::~AppendOnlyFile() { Close(); }

void AppendOnlyFile::Close() {
  fd_.reset();
}

bool AppendOnlyFile::Open(const std::string& path) {
  Close();
  path_ = path;
  fd_.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644));
  if (!fd_.valid()) TraceFailure("open", path);
  return fd_.valid();
}

void AppendOnlyFile::Append(std::string_view line) {
  if (fd_.valid() && !WriteAll(fd_.get(), line)) TraceFailure("append to", path_);
}

}  // namespace sim
