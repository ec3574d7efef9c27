#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "device/light/LedFrame.h"
#include "device/light/LightRangeGuard.h"
#include "device/light/LightTables.h"
#include "storage/ProfileRecords.h"

// Per-key effects from the profile's light list: record i drives LED i and
// takes precedence over the mode's frame. Absent records leave their LED
// alone.
class KeyEffects {
 public:
  KeyEffects(LedFrame& frame, LightRangeGuard& guard) : frame_(frame), guard_(guard) {}

  // Replaces the records and starts every per-key effect over (any thread).
  void SetKeyEffects(std::vector<LightListEntry> records);

  // One pass over all records (light thread): kinds 0, 1, 3, 2, 4 in turn.
  void ComposeKeyEffects();

 private:
  using Records = std::vector<LightListEntry>;

  void StepKeyBreathing(const Records& records, bool init);
  void ApplyKeyFixedColour(const Records& records);
  void StepKeyColourCycle(const Records& records, bool init);
  void StepKeyBlink(const Records& records, bool init);
  void ApplyKeyOff(const Records& records);

  size_t ActiveCount(const Records& records, bool init) const;
  uint8_t Bright(const LightListEntry& record);
  uint8_t Speed(const LightListEntry& record);

  LedFrame& frame_;
  LightRangeGuard& guard_;

  std::mutex keyEffectLock;
  Records keyEffects;

  struct KeyState {
    uint8_t breathPhase = 0;
    uint8_t breathColor = 0;
    uint32_t blinkPeriodMs = 0;
    uint32_t blinkLastToggle = 0;
    uint8_t blinkOn = 0;
    uint8_t blinkColor = 0;
    uint8_t cyclePeriod = 0;
    uint8_t cycleTick = 0;
    uint8_t cycleColor = 0;
  };
  std::array<KeyState, kMaxLeds> state_{};
};
