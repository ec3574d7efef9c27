#pragma once

#include <array>
#include <cstdint>

#include "device/light/LightTables.h"

// What the generators keep between frames. Only the light pass touches it;
// other threads ask for a reset through the engine.
struct LightWorkState {
  std::array<uint8_t, kMaxLeds> ledLevels{};      // fading level, phase or counter per LED
  std::array<uint8_t, kMaxLeds> ledColorIndex{};  // colour-wheel index per LED
  std::array<uint8_t, kBarCells> barColumns{};    // grid columns or running-light cells
  uint8_t effectPhase = 0;
  uint8_t effectColorIndex = 0;
  uint8_t effectCounter = 0;
  uint8_t blinkOn = 0;
  uint32_t lastToggleTick = 0;
};
