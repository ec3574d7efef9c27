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

  // One pass (light thread): each present record takes its kind's step
  // (0 breathing, 1 fixed colour, 2 blink, 3 colour cycle, 4 off).
  void ComposeKeyEffects();

 private:
  struct KeyState {
    uint8_t speed = 0;   // 0..4
    uint8_t bright = 0;  // brightness level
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

  void StepKeyBreathing(const LightListEntry& record, KeyState& key, size_t led);
  void ApplyKeyFixedColour(const LightListEntry& record, const KeyState& key, size_t led);
  void StepKeyColourCycle(KeyState& key, size_t led);
  void StepKeyBlink(const LightListEntry& record, const KeyState& key, size_t led);
  void ApplyKeyOff(size_t led);
  // Blink timing runs for every record; only blink records show it.
  static void KeepBlinkTime(KeyState& key, uint32_t now);

  LedFrame& frame_;
  LightRangeGuard& guard_;

  std::mutex keyEffectLock;
  std::vector<LightListEntry> keyEffects;

  std::array<KeyState, kMaxLeds> state_{};
};
