#include "platform/files/AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/files/UniqueFd.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

constexpr std::string_view kTemporaryMark = ".tq580-tmp.";
constexpr size_t kRandomLength = 6;  // mkostemp's XXXXXX

// A hidden name beside the target that no user would choose, so folder
// listings by extension skip it and the start-up cleanup takes only ours.
std::string TemporaryPattern(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + std::string(kTemporaryMark) + std::string(kRandomLength, 'X');
}

// A symbolic link in the target's place is kept: the file it names is the
// one replaced. A link that leads nowhere (dangling, a loop) is refused.
int ResolveTarget(const std::string& path, std::string& target) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    target = path;
    return 0;
  }
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return errno;
  target = resolved;
  ::free(resolved);
  return 0;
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

int WriteResolvedFile(const std::string& path, std::string_view bytes);

}  // namespace

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // Every file of ours has an absolute path; a relative one comes from a data
  // folder that could not be found and would land in the working directory.
  if (path.empty() || path.front() != '/') {
    return Fail("checking the path (not absolute)", path, EINVAL);
  }
  std::string resolved;
  if (const int error = ResolveTarget(path, resolved); error != 0) {
    return Fail("following the symbolic link", path, error);
  }
  if (resolved != path) {
    DebugOutput("WriteFileAtomically: " + path + " is a symbolic link; writing " + resolved + "\n");
  }
  return WriteResolvedFile(resolved, bytes);
}

namespace {

int WriteResolvedFile(const std::string& path, std::string_view bytes) {
  std::string temporary = TemporaryPattern(path);
  UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) {
    return Fail("creating a temporary file", path, errno);
  }
  auto abandon = [&](const char* step) {
    const int error = errno;
    fd.reset();
    ::unlink(temporary.c_str());
    return Fail(step, path, error);
  };

  // mkostemp makes the file private; keep the mode the target had.
  struct stat existing {};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  if (::fchmod(fd.get(), mode) != 0) {
    return abandon("setting the mode");
  }
  if (!WriteAll(fd.get(), bytes)) {
    return abandon("writing");
  }
  if (::fsync(fd.get()) != 0) {
    return abandon("flushing");
  }
  if (const int error = fd.close(); error != 0) {
    ::unlink(temporary.c_str());
    return Fail("closing", path, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Fail("renaming", path, error);
  }
  // The rename is only durable once the folder's entry is on disk; without
  // this a power cut may bring the old file back after success was reported.
  if (const int error = FlushFolder(FolderOf(path)); error != 0) {
    return Fail("flushing the folder", path, error);
  }
  return 0;
}

}  // namespace

int FlushFolder(const std::string& folder) {
  const UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

bool IsAbandonedTemporaryName(std::string_view name) {
  // "." + target name + ".tq580-tmp." + six characters from mkstemp's alphabet.
  const size_t minimum = 2 + kTemporaryMark.size() + kRandomLength;
  if (name.size() < minimum || name.front() != '.') return false;
  const size_t mark = name.size() - kRandomLength - kTemporaryMark.size();
  if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
  for (const char c : name.substr(name.size() - kRandomLength)) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return name.find('/') == std::string_view::npos;
}

int RemoveAbandonedTemporaries(const std::string& folder, int depth) {
  std::error_code error;
  int removed = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    const std::string name = it->path().filename().string();
    if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
      if (depth > 0) removed += RemoveAbandonedTemporaries(it->path().string(), depth - 1);
      continue;
    }
    if (!it->is_regular_file(typeError) || !IsAbandonedTemporaryName(name)) continue;
    if (::unlink(it->path().c_str()) == 0) {
      ++removed;
      DebugOutput("removed " + it->path().string() + ", a temporary file left by a stopped run\n");
    } else {
      DebugOutput("could not remove the temporary file " + it->path().string() + ": " +
                  strerror(errno) + "\n");
    }
  }
  return removed;
}

}  // namespace platform
