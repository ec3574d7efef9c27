#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// What reading a whole file found: its bytes, nothing there, a file that
// exists but cannot be read (errno kept), or one larger than the caller's
// limit. Callers that rewrite a file tell "missing" from the others, so a
// file they could not read is never taken for one that is not there.
// Which file a path led to and in which state: equal identities are the
// same bytes unless the file was rewritten in place within one tick of its
// modification time.
struct FileIdentity {
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileReadResult {
  enum class Status { Read, Missing, Unreadable, TooLarge };
  Status status = Status::Missing;
  int error = 0;      // the errno of an Unreadable or Missing result
  unsigned type = 0;  // S_IFMT bits of something that is not a regular file
  std::string bytes;  // the file's bytes when Read
  FileIdentity identity;  // the file opened, when it was a regular file

  bool Read() const { return status == Status::Read; }
  bool Missing() const { return status == Status::Missing; }
};

// Reads the regular file at path whole, up to maxSize bytes. It never waits:
// the file is opened without blocking and anything else in its place (a
// folder, a named pipe, a device, a socket, also behind a symbolic link) is
// refused as Unreadable (EISDIR for a folder, EINVAL otherwise, type set).
// A read that ends before the file's size is Unreadable with ENODATA.
// Callable from any thread.
FileReadResult ReadWholeFile(const std::string& path, size_t maxSize);

// As ReadWholeFile, but straight into storage the caller keeps: allocate(size)
// gives room for the file's size (its contents need not be cleared), or null
// to refuse the read (Unreadable, ENOMEM). A large file is then touched once
// rather than cleared, read and copied. `bytes` of the result stays empty.
using ReadBuffer = std::function<char*(size_t size)>;
FileReadResult ReadWholeFileInto(const std::string& path, size_t maxSize,
                                 const ReadBuffer& allocate);

// The identity of the file at path (links followed), or nothing when there
// is no regular file there.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// The reason in a few words for trace lines: "missing", "permission denied",
// "input/output error", "a folder", "a named pipe", "larger than 16 MiB".
std::string DescribeReadFailure(const FileReadResult& result, size_t maxSize);

// Test seam for what root cannot be refused: asked with the path before each
// read (ReadWholeFile, CopyFileDurably's source) and each move aside of a
// damaged file (MoveFileAside); an errno it returns fails that step with the
// error (EACCES, EIO), 0 lets it run. Tests run as root, where a mode of 000
// reads all the same. Empty removes it.
enum class FileStep { Read, MoveAside };
using ReadFaultHook = std::function<int(const std::string& path, FileStep step)>;
void SetReadFaultHookForTesting(ReadFaultHook hook);

// rename(2) from to to, through the seam above; 0 or the errno.
int MoveFileAside(const std::string& from, const std::string& to);

}  // namespace platform

namespace platform {

// Copies the file at from to a new file at to (never replacing one), flushed
// to disk with its folder; a read fault of the seam above applies to from.
// 0 or the errno of the step that failed (to is then removed).
int CopyFileDurably(const std::string& from, const std::string& to);

}  // namespace platform
