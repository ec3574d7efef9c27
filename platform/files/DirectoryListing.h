#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

// The entries of a folder, never throwing: a folder that cannot be listed,
// or one whose listing fails part way (a device unplugged under sysfs), gives
// what was read and the error in `error`.
std::vector<std::filesystem::path> ListDirectory(const std::filesystem::path& folder,
                                                 std::error_code& error);

}  // namespace platform
