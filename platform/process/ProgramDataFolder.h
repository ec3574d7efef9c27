#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folders that may hold the program's read-only data (skin/,
// DefaultData/, Font/) for an executable in `executableFolder` (ending in
// '/'), in the order they are searched: beside the executable (a build
// tree), then ../share/tq580/ relative to it (an installed program). Each
// ends in '/'.
std::vector<std::string> ProgramDataCandidates(const std::string& executableFolder);

// The first candidate holding both skin/ and DefaultData/; nullopt when none does.
std::optional<std::string> FindProgramDataFolder(const std::string& executableFolder);

// The data folder of this program, found once. Without one, the executable's
// folder: reads there fail on their own, and start-up names the folders tried.
std::string ProgramDataFolder();

}  // namespace platform
