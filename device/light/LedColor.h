#pragma once

#include <cstdint>

// One LED of a frame. Shown or sent as each component times level >> 8.
struct LedColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t level = 0;
};
static_assert(sizeof(LedColor) == 4);

// The packed form moved by SetLedColor and GetLedColor: red in the lowest
// byte, level in the highest.
constexpr uint32_t PackLedColor(const LedColor& color) {
  return static_cast<uint32_t>(color.red) | static_cast<uint32_t>(color.green) << 8 |
         static_cast<uint32_t>(color.blue) << 16 | static_cast<uint32_t>(color.level) << 24;
}

constexpr LedColor UnpackLedColor(uint32_t packed) {
  return LedColor{static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                  static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
}

static_assert(PackLedColor({0x11, 0x22, 0x33, 0x44}) == 0x44332211u);
static_assert(UnpackLedColor(0x44332211u).blue == 0x33);
