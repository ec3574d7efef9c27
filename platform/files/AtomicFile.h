#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file at path with bytes, whole or not at all: the bytes go to a
// uniquely named temporary file in the same folder, which is flushed to disk
// and renamed over the target. The target is never truncated; on failure it is
// left as it was, the temporary file is removed and a trace line says why.
// A path that is not absolute is refused (EINVAL).
// Returns 0 on success, otherwise the errno of the step that failed.
int WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
