#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/input/HookRecords.h"

// X pointer buttons as the mouse messages of a low-level hook: 1 left, 2
// middle, 3 right, 4/5 the wheel up/down, 6/7 the horizontal wheel left/right
// (press only, one notch each), 8 back (XBUTTON1), 9 forward (XBUTTON2).

namespace platform::input {

struct MouseButtonRow {
  uint8_t button = 0;
  UINT down = 0;  // the message of a press
  UINT up = 0;    // of a release; 0: releases send nothing
  int16_t dataHigh = 0;  // the high word of mouseData
};

inline constexpr std::array<MouseButtonRow, 9> kMouseButtonTable = {{
    {1, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {2, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
    {3, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {4, WM_MOUSEWHEEL, 0, WHEEL_DELTA},
    {5, WM_MOUSEWHEEL, 0, -WHEEL_DELTA},
    {6, WM_MOUSEHWHEEL, 0, -WHEEL_DELTA},
    {7, WM_MOUSEHWHEEL, 0, WHEEL_DELTA},
    {8, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1},
    {9, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2},
}};

struct MouseMessage {
  UINT message = 0;
  DWORD mouseData = 0;
};

// The message of a press or release of an X button; none for other buttons
// and for wheel releases.
constexpr std::optional<MouseMessage> TranslateButton(uint32_t button, bool press) {
  for (const MouseButtonRow& row : kMouseButtonTable) {
    if (row.button != button) continue;
    const UINT message = press ? row.down : row.up;
    if (!message) return std::nullopt;
    return MouseMessage{message, static_cast<DWORD>(static_cast<uint16_t>(row.dataHigh)) << 16};
  }
  return std::nullopt;
}

}  // namespace platform::input
