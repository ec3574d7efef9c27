#pragma once

#include <filesystem>

namespace platform {

// The per-user lock file of the single-instance rule without a session bus:
// $XDG_RUNTIME_DIR/TQ580.lock, or /tmp/TQ580-<uid>.lock when that is unset.
std::filesystem::path DefaultInstanceLockFile();

// Takes an exclusive flock on the file without waiting. True: this process is
// the first instance and holds the lock until it ends (the kernel drops it if
// the process dies). False: another process holds it. A file that cannot be
// opened is traced and counts as first, so the program still runs.
bool ClaimInstanceLock(const std::filesystem::path& file);

}  // namespace platform
