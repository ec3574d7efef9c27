#include "platform/files/FileRead.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/UniqueFd.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

std::mutex hookMutex;
std::shared_ptr<const ReadFaultHook> faultHook;

int InjectedFault(const std::string& path, FileStep step = FileStep::Read) {
  std::shared_ptr<const ReadFaultHook> hook;
  {
    std::lock_guard lock(hookMutex);
    hook = faultHook;
  }
  return hook ? (*hook)(path, step) : 0;
}

FileReadResult Failed(FileReadResult::Status status, int error) {
  FileReadResult result;
  result.status = status;
  result.error = error;
  return result;
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
          static_cast<unsigned long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return IdentityOf(info);
}

FileReadResult ReadWholeFile(const std::string& path, size_t maxSize) {
  std::string bytes;
  FileReadResult result = ReadWholeFileInto(path, maxSize, [&bytes](size_t size) {
    bytes.resize(size);
    return bytes.data();
  });
  if (result.Read()) result.bytes = std::move(bytes);
  return result;
}

FileReadResult ReadWholeFileInto(const std::string& path, size_t maxSize,
                                 const ReadBuffer& allocate) {
  using Status = FileReadResult::Status;
  if (const int injected = InjectedFault(path); injected != 0) {
    return Failed(injected == ENOENT ? Status::Missing : Status::Unreadable, injected);
  }
  // O_NONBLOCK: a named pipe in the file's place must not hold the caller.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    const int error = errno;
    FileReadResult failed =
        Failed(error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable, error);
    struct stat socket {};
    if (error == ENXIO && ::stat(path.c_str(), &socket) == 0) failed.type = socket.st_mode & S_IFMT;
    return failed;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return Failed(Status::Unreadable, errno);
  }
  if (!S_ISREG(info.st_mode)) {
    FileReadResult refused = Failed(Status::Unreadable, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    refused.type = info.st_mode & S_IFMT;
    return refused;
  }
  const unsigned long long size = static_cast<unsigned long long>(info.st_size);
  if (size > maxSize) {
    return Failed(Status::TooLarge, EFBIG);
  }
  // The size fstat gave is all that is read: a file growing meanwhile is
  // taken as it was, one shrinking meanwhile is a damaged read.
  char* const data = allocate(static_cast<size_t>(size));
  if (data == nullptr) {
    return Failed(Status::Unreadable, ENOMEM);
  }
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd.get(), data + done, static_cast<size_t>(size) - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      return Failed(Status::Unreadable, got < 0 ? errno : ENODATA);
    }
    done += static_cast<size_t>(got);
  }
  FileReadResult result;
  result.status = Status::Read;
  result.identity = IdentityOf(info);
  return result;
}

std::string DescribeReadFailure(const FileReadResult& result, size_t maxSize) {
  using Status = FileReadResult::Status;
  switch (result.status) {
    case Status::Read:
      return "read";
    case Status::Missing:
      return "missing";
    case Status::TooLarge:
      if (maxSize % (1024 * 1024) == 0) {
        return "larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB";
      }
      return "larger than " + std::to_string(maxSize) + " bytes";
    case Status::Unreadable:
      break;
  }
  switch (result.type) {
    case S_IFIFO:
      return "a named pipe";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFSOCK:
      return "a socket";
    case S_IFLNK:
      return "a symbolic link";
    default:
      break;
  }
  switch (result.error) {
    case EACCES:
    case EPERM:
      return "permission denied";
    case EIO:
      return "input/output error";
    case EISDIR:
      return "a folder";
    case ENODATA:
      return "shorter than its size";
    default: {
      char text[128];
      const char* message = ::strerror_r(result.error, text, sizeof text);
      return std::string(message);
    }
  }
}

int MoveFileAside(const std::string& from, const std::string& to) {
  if (const int injected = InjectedFault(from, FileStep::MoveAside); injected != 0) return injected;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void SetReadFaultHookForTesting(ReadFaultHook hook) {
  std::lock_guard lock(hookMutex);
  faultHook = hook ? std::make_shared<const ReadFaultHook>(std::move(hook)) : nullptr;
}

}  // namespace platform

namespace platform {

int CopyFileDurably(const std::string& from, const std::string& to) {
  if (const int injected = InjectedFault(from); injected != 0) return injected;
  const UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!in.valid()) return errno;
  struct stat info {};
  const int statError = ::fstat(in.get(), &info) != 0 ? errno : 0;
  if (statError != 0 || !S_ISREG(info.st_mode)) {
    return statError != 0 ? statError : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0666));
  if (!out.valid()) return errno;
  int error = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      break;
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written = ::write(out.get(), buffer + done, static_cast<size_t>(got - done));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) {
        error = errno;
        break;
      }
      done += written;
    }
    if (error != 0) break;
  }
  if (error == 0 && ::fsync(out.get()) != 0) error = errno;
  if (const int closed = out.close(); error == 0) error = closed;
  if (error != 0) {
    ::unlink(to.c_str());
    return error;
  }
  const size_t slash = to.rfind('/');
  return FlushFolder(slash == std::string::npos ? "." : to.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace platform
