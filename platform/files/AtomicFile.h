#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file at path with bytes, whole or not at all: the bytes go to
// a uniquely named temporary file in the same folder
// (".<name>.tq580-tmp.XXXXXX"), which is flushed to disk and renamed over the
// target; then the folder is flushed, so the new file survives a power cut
// once success is reported. The target is never truncated; on failure it is
// left as it was, the temporary file is removed and a trace line says why.
// A path that is not absolute is refused (EINVAL). A symbolic link at path
// stays: the file it leads to is replaced, its temporary beside that file; a
// link that leads nowhere is refused with its errno.
// Returns 0 on success, otherwise the errno of the step that failed.
int WriteFileAtomically(const std::string& path, std::string_view bytes);

// Flushes a folder's entries to disk; 0 or the errno.
int FlushFolder(const std::string& folder);

// True for a name of WriteFileAtomically's temporary files.
bool IsAbandonedTemporaryName(std::string_view name);

// Removes the temporary files of WriteFileAtomically that a killed run left in
// folder and, depth levels down, in its subfolders (each traced). Call only
// while no other run can be writing there (after the single-instance claim).
// Returns how many were removed.
int RemoveAbandonedTemporaries(const std::string& folder, int depth);

}  // namespace platform
