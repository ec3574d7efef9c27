#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Bytes as lower-case hex pairs without separators, for the state dumps.
std::string Hex(const uint8_t* bytes, size_t count);

// The bytes of hex pairs (either case); nullopt for an odd length or a
// character that is no hex digit.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text);

// A saved member of hex pairs at most `limit` bytes long: its bytes, or
// nullopt when it is absent, not text, not hex or too long.
std::optional<std::vector<uint8_t>> HexMember(const Json::Value& state, std::string_view key,
                                              size_t limit);

}  // namespace sim
