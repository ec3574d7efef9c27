#pragma once

#include <cstdint>

// The lighting record exchanged by the lighting panel, the devices and the
// profile; one byte per field, each stored under its own name in the profile.
struct LightInfo {
  uint8_t SelectItem = 0;  // lighting mode number
  uint8_t Light = 0;       // brightness level
  uint8_t Speed = 0;
  uint8_t Fx = 0;          // direction: 1 left, 0 right
  uint8_t MultiColor = 0;  // 0 or 1
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t ZZCCLedMode = 0;  // the keyboard's second mode selection
  uint8_t CustomGroup = 0;  // the keyboard's custom-colour group
  uint8_t OldLedmode = 0;   // a further keyboard mode byte, carried unchanged
};
static_assert(sizeof(LightInfo) == 11);

// Music lighting, stored by the keyboard only.
struct AudioLightInfo {
  uint8_t AudioMode = 0;
  uint8_t BkColorR = 0;
  uint8_t BkColorG = 0;
  uint8_t BkColorB = 0;
  uint8_t FgColorR = 0;
  uint8_t FgColorG = 0;
  uint8_t FgColorB = 0;
  uint8_t SevenColorFlags = 0;  // "7ColorFlags": 0 or 1
  uint8_t ColorTypeFlags = 0;   // 0 or 1
};
static_assert(sizeof(AudioLightInfo) == 9);

// One LED of the profile's light list; present is 0 for a null item.
struct LightListEntry {
  uint8_t LEDREGMode = 0;
  uint8_t LEDBrightness = 0;
  uint8_t LEDSpeed = 0;
  uint8_t LEDDirection = 0;   // 0 or 1
  uint8_t LEDMultiColor = 0;  // 0 or 1
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t present = 0;
};
static_assert(sizeof(LightListEntry) == 9);

// One step of a custom light effect file, played by the light engine.
struct LightEffectStep {
  uint8_t LEDREGMode = 0;
  uint8_t LEDBrightness = 0;
  uint8_t LEDSpeed = 0;
  uint8_t LEDDirection = 0;
  uint8_t LEDMultiColor = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  int32_t Time = 0;  // duration in milliseconds
  int32_t Cyle = 0;
};
static_assert(sizeof(LightEffectStep) == 16);
