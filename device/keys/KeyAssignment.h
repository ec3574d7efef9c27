#pragma once

#include <cstdint>

#include "storage/KeyCodeEntry.h"

// A key's function as the device table holds it: three bytes.
struct KeyAssignment {
  uint8_t group = 0;
  uint8_t value = 0;
  uint8_t code = 0;

  friend constexpr bool operator==(const KeyAssignment&, const KeyAssignment&) = default;
};
static_assert(sizeof(KeyAssignment) == 3);

constexpr KeyAssignment AssignmentOf(const KeyCodeEntry& entry) {
  return {entry.group, entry.value, static_cast<uint8_t>(entry.code & 0xFF)};
}
