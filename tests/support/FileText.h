#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A whole file's bytes, for tests that read what the program wrote; empty
// when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);
// Plants a file as a user or another program would leave it (not atomic).
void WriteFileText(const std::filesystem::path& path, const std::string& text);

}  // namespace testsupport
