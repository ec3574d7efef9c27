#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/keys/KeyAssignment.h"
#include "device/keys/KeyboardKeyPositionTable.h"

// The built-in assignment of each mouse key index, as its factory table holds it.
inline constexpr std::array<KeyAssignment, 11> MouseKeyDefaults = {{
    {0x10, 0x01, 0},  // left
    {0x10, 0x02, 0},  // right
    {0x10, 0x04, 0},  // middle
    {0x10, 0x10, 0},  // forward
    {0x10, 0x08, 0},  // back
    {0x13, 1, 0},     // DPI up
    {0x13, 2, 0},     // DPI down
    {0x13, 3, 0},     // DPI cycle
    {0xA0, 0x1B, 0},
    {0x16, 0x90, 1},
    {0x14, 0x78, 2},
}};

// What the key-table, macro and recoil code does differently on the keyboard
// and on the mouse.
struct KeyKindRow {
  const char* name;  // for trace lines
  // Entries of a fresh position map: this many, or the key count when 0.
  int mapSize;
  int none;  // the map's value for "no position"
  std::span<const KeyAssignment> defaults;
  // Keys the writers and the macro list walk: indexes below this, or every
  // index of the map when 0.
  int walkedKeys;
  // Through the receiver, the link is queried before each step of a
  // transfer; a lost link ends it without EndSession.
  bool linkChecks;
  // Bytes of macro memory; 0: device information byte 6 × 128.
  uint32_t macroSpace;
};

inline constexpr KeyKindRow KeyboardKeyRow = {
    "keyboard", kKeyboardKeyIndexCount, 255, KeyboardKeyPositionTable, 126, false, 7168};
inline constexpr KeyKindRow MouseKeyRow = {"mouse", 0, 170, MouseKeyDefaults, 0, true, 0};
