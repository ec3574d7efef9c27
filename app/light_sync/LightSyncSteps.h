#pragma once

#include <cstdint>

#include "app/light_sync/LightSyncState.h"

// What one step gives every LED of every synchronised device.
struct SyncColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t brightness = 0;
  bool operator==(const SyncColor&) const = default;
};

// red | green << 8 | blue << 16 | brightness << 24, as SetLedColor takes it.
constexpr uint32_t PackSyncColor(const SyncColor& c) {
  return uint32_t{c.red} | uint32_t{c.green} << 8 | uint32_t{c.blue} << 16 |
         uint32_t{c.brightness} << 24;
}

// Where the moving effects are; only the synchronisation thread touches it.
struct LightSyncSteps {
  uint8_t breathPhase = 0;     // 0-127
  uint8_t breathWheel = 0;     // colour of a multicolour breath
  uint8_t wheel = 0;           // colour cycle
  uint8_t flashWheel = 0;      // colour of a multicolour flash
  bool flashOn = false;
  uint32_t lastToggleMs = 0;   // GetTickCount of the last flash toggle
};

SyncColor StepSyncBreathing(LightSyncSteps& steps, const LightSyncState& state);
SyncColor StepSyncStatic(const LightSyncState& state);
SyncColor StepSyncFlash(LightSyncSteps& steps, const LightSyncState& state, uint32_t nowMs);
SyncColor StepSyncColorCycle(LightSyncSteps& steps, const LightSyncState& state);
SyncColor StepSyncOff();
