#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// Bytes as lower-case hex pairs without separators, for the state dumps.
std::string Hex(const uint8_t* bytes, size_t count);

}  // namespace sim
