#pragma once

#include <array>
#include <cstdint>

// LED tables of the mouse, mouse pad and headset effects.

// The mouse's seven wave and running-light steps: the LEDs lit together, -1 none.
inline constexpr std::array<std::array<int8_t, 3>, 7> MouseLedGroups = {{
    {0, 13, -1},
    {1, 12, -1},
    {2, 11, -1},
    {3, 10, -1},
    {4, 9, -1},
    {5, 8, -1},
    {6, 14, 7},
}};

// The mouse pad's and headset's running-light steps (the headset has no LEDs 13 and 14).
inline constexpr std::array<std::array<uint8_t, 2>, 7> PadLedPairs = {{
    {1, 14}, {2, 13}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8},
}};

inline constexpr uint8_t kMouseLedCount = 15;
inline constexpr uint8_t kMousePadLedCount = 15;
inline constexpr uint8_t kHeadsetLedCount = 13;

static_assert(MouseLedGroups[6][2] == 7 && PadLedPairs[6][1] == 8);
