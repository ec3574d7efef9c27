#pragma once

#include <cstdint>

// One key-table row: group, value and the low byte of code form the key's
// three-byte assignment; key is a virtual-key code or a row number.
struct KeyCodeEntry {
  uint16_t key = 0;
  uint8_t group = 0;
  uint8_t value = 0;
  uint16_t code = 0;

  // Same assignment: group, value and the low byte of code; key is not compared.
  static bool Equals(const KeyCodeEntry& entry, const KeyCodeEntry& other) {
    return entry.group == other.group && entry.value == other.value &&
           (entry.code & 0xFF) == (other.code & 0xFF);
  }
};
static_assert(sizeof(KeyCodeEntry) == 6);

// One key of a device's key-assignment list: its current and its default
// assignment. In a profile each half is group << 16 | value << 8 | code.
struct KeyListEntry {
  KeyCodeEntry current;
  KeyCodeEntry defaults;
};
static_assert(sizeof(KeyListEntry) == 12);
