#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/keys/KeyKindRow.h"

// Key index to position in the device's key table. A position at or above the
// device's key count means the key has none.
using KeyPositionMap = std::vector<int>;

// The device's key table holds at most 512 bytes: 170 positions.
inline constexpr int kMaxKeyPositions = 170;

// Finds each key's built-in assignment in the key table read from the device:
// the lowest position holding it wins, and keys with the same built-in
// assignment share that position. keyCount is device information byte 5;
// positions beyond the table's bytes are not searched.
KeyPositionMap BuildKeyPositionMap(const KeyKindRow& row, std::span<const uint8_t> table,
                                   int keyCount);

inline bool HasPosition(const KeyPositionMap& map, size_t keyIndex, int keyCount) {
  return keyIndex < map.size() && map[keyIndex] >= 0 && map[keyIndex] < keyCount;
}
