#pragma once

#include <string>

namespace sim {

// The folder the simulators dump their state into, created when missing and
// ending in one '/'; empty (no dumps) stays empty.
std::string PrepareStateFolder(std::string folder);

}  // namespace sim
