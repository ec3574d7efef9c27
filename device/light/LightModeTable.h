#pragma once

#include <cstdint>

#include "device/light/LightKind.h"

// What a light pass runs for a mode. EffectList plays the custom effect list
// on every pass; every other generator runs once its tick threshold is met.
enum class LightGenerator : uint8_t {
  EffectList,
  Wave,
  ColorWheel,
  Breathing,
  BreathingFourColors,
  StaticColor,
  Blink,
  BlinkFourColors,
  Flow,
  Fade,
  AllOff,
  KeyboardMode,  // one of the keyboard's own modes
};

struct LightModeEntry {
  LightGenerator generator = LightGenerator::EffectList;
  uint8_t row = 0;              // row of the kind's tick table
  uint8_t fixedThreshold = 0;   // used instead of the table when hasFixedThreshold
  bool hasFixedThreshold = false;
};

LightModeEntry LookupLightMode(LightKind kind, uint8_t mode);

// Whether the kind has a lighting mode of this number.
bool IsLightModeOf(LightKind kind, uint8_t mode);

// Counted ticks after which the entry's generator runs again (speed 0..4).
uint8_t LightModeThreshold(LightKind kind, const LightModeEntry& entry, uint8_t speed);
