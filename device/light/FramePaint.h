#pragma once

#include <cstddef>
#include <cstdint>

#include "device/light/LedFrame.h"
#include "device/light/LightTables.h"

// Writing colours into a frame, shared by the generators, the effect list and
// the per-key effects.

inline constexpr WheelColor kBlack{0, 0, 0};

// A curve value scaled by a brightness, as the LEDs show it.
constexpr uint8_t ScaleLevel(uint8_t curve, uint8_t bright) {
  return static_cast<uint8_t>(curve * bright >> 8);
}

inline void PaintLed(LedFrame& frame, size_t index, WheelColor color, uint8_t level) {
  frame.SetColor(index, LedColor{color.red, color.green, color.blue, level});
}

inline void FillFrame(LedFrame& frame, WheelColor color, uint8_t level) {
  const uint32_t packed = PackLedColor(LedColor{color.red, color.green, color.blue, level});
  for (size_t i = 0; i < frame.size(); ++i) frame.Set(i, packed);
}

inline void ClearFrame(LedFrame& frame) { frame.Clear(); }
