#pragma once

#include <cstdint>
#include <optional>

#include "app/light_sync/LightSyncState.h"

// The mode each device kind shows one common effect in, by column: keyboard,
// mouse, mouse pad, headset.
struct SameModeRow {
  SameModeEffect effect;
  uint8_t modes[4];
};

inline constexpr SameModeRow kSameModeRows[] = {
    {SAME_MODE_BREATHING, {5, 2, 2, 2}},
    {SAME_MODE_STATIC, {6, 3, 3, 3}},
    {SAME_MODE_FLASH, {23, 4, 4, 4}},
    {SAME_MODE_COLOR_CYCLE, {4, 1, 1, 1}},
    {SAME_MODE_OFF, {28, 10, 8, 8}},
};

inline constexpr int kSameModeKeyboard = 0;
inline constexpr int kSameModeMouse = 1;
inline constexpr int kSameModeMousePad = 2;
inline constexpr int kSameModeHeadset = 3;

// The column of a device type (a receiver's type counts as its device's).
constexpr std::optional<int> SameModeColumnOf(int deviceType) {
  switch (deviceType) {
    case 1: case 9: return kSameModeKeyboard;
    case 2: case 6: return kSameModeMouse;
    case 3: return kSameModeMousePad;
    case 7: return kSameModeHeadset;
    default: return std::nullopt;
  }
}

// The row whose mode in that column is the given one; null when the mode
// shows no common effect.
constexpr const SameModeRow* FindSameModeRow(int column, int mode) {
  for (const SameModeRow& row : kSameModeRows)
    if (row.modes[column] == mode) return &row;
  return nullptr;
}

static_assert(FindSameModeRow(kSameModeKeyboard, 7) == nullptr);
static_assert(FindSameModeRow(kSameModeKeyboard, 5)->modes[kSameModeMouse] == 2);
