#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What a process calls itself: /proc/<pid>/comm, else the file name of the
// first word of /proc/<pid>/cmdline. Empty when neither can be read (the
// process ended, or /proc hides it). Reads at most a few kilobytes.
std::string ProcessName(uint32_t pid);

}  // namespace platform
