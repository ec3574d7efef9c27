#pragma once

#include <cstdint>

// The effect every synchronised device shows: written by the same-effect
// action, read whole by the synchronisation thread at each tick.
struct LightSyncState {
  uint8_t mode = 0;        // SameModeEffect
  uint8_t brightness = 0;  // level: index of the brightness table
  uint8_t speed = 0;       // level: column of the step thresholds
  uint8_t direction = 0;   // breathing: non-zero rises
  uint8_t multicolour = 0; // non-zero: colours come from the colour wheel
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// The common effects one device's effect is given to every kind as.
enum SameModeEffect : uint8_t {
  SAME_MODE_BREATHING = 0,
  SAME_MODE_STATIC = 1,
  SAME_MODE_FLASH = 2,
  SAME_MODE_COLOR_CYCLE = 3,
  SAME_MODE_OFF = 4,
};

// The process-wide record, as one snapshot: a reader never sees half of a write.
LightSyncState GetLightSyncState();
void SetLightSyncState(const LightSyncState& state);
