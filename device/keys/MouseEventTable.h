#pragma once

#include <array>
#include <cstdint>

// Recorded mouse events and the macro actions they become: {window message or
// move axis, group, button bit, action byte (macro event type, bit 7 set for
// a press), zero}. Rows 0-9 are the buttons, 10-13 the moves, 14 the wheel;
// X-button rows 6-9 tell forward from back by the message's mouse data.
struct MouseEventEntry {
  uint16_t message = 0;
  uint8_t group = 0;
  uint8_t button = 0;
  uint8_t action = 0;
  uint8_t zero = 0;
};
static_assert(sizeof(MouseEventEntry) == 6);

inline constexpr int kMouseEventCount = 15;
// The move rows are the last five but the wheel: rows count-5 .. count-2.
inline constexpr int kMouseEventFirstMove = kMouseEventCount - 5;

inline constexpr std::array<MouseEventEntry, kMouseEventCount> MouseEventTable = {{
    {0x0201, 0x10, 0x01, 0x81, 0},  // 0 left down
    {0x0202, 0x10, 0x01, 0x01, 0},  // 1 left up
    {0x0204, 0x10, 0x02, 0x81, 0},  // 2 right down
    {0x0205, 0x10, 0x02, 0x01, 0},  // 3 right up
    {0x0207, 0x10, 0x04, 0x81, 0},  // 4 middle down
    {0x0208, 0x10, 0x04, 0x01, 0},  // 5 middle up
    {0x020B, 0x10, 0x10, 0x81, 0},  // 6 X button down, forward
    {0x020C, 0x10, 0x10, 0x01, 0},  // 7 X button up, forward
    {0x020B, 0x10, 0x08, 0x81, 0},  // 8 X button down, back
    {0x020C, 0x10, 0x08, 0x01, 0},  // 9 X button up, back
    {4, 0x15, 0, 0x84, 0},          // 10 move left
    {4, 0x15, 0, 0x04, 0},          // 11 move right
    {5, 0x15, 0, 0x85, 0},          // 12 move up
    {5, 0x15, 0, 0x05, 0},          // 13 move down
    {0x020A, 0x12, 0, 0, 0},        // 14 wheel
}};

// One language id per row, then the mouse's own name.
inline constexpr std::array<const char*, kMouseEventCount + 1> MouseEventNames = {
    "mouse_key_left",
    "mouse_key_left",
    "mouse_key_right",
    "mouse_key_right",
    "mouse_key_middle",
    "mouse_key_middle",
    "mouse_key_forward",
    "mouse_key_forward",
    "mouse_key_back",
    "mouse_key_back",
    "mouse_move_to_left_text",
    "mouse_move_to_right_text",
    "mouse_move_to_up_text",
    "mouse_move_to_down_text",
    "mouse_cursor_text",
    "mouse_text",
};
static_assert(MouseEventTable.size() == 15 && MouseEventNames.size() == 16);
