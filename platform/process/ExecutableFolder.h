#pragma once

#include <string>

namespace platform {

// The folder of the running executable, ending in '/' (from /proc/self/exe);
// "./" when the kernel cannot tell.
std::string ExecutableFolder();

}  // namespace platform
