#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "device/light/LedFrame.h"
#include "device/light/LightRangeGuard.h"
#include "storage/ProfileRecords.h"

// Plays a custom effect list for modes without a generator: one step at a
// time for its Time in milliseconds, each step kind drawn from one shared
// playback phase.
class EffectListPlayer {
 public:
  EffectListPlayer(LedFrame& frame, LightRangeGuard& guard) : frame_(frame), guard_(guard) {}

  // Replaces the list and starts again at its first step (any thread). The
  // playback phase, counters and blink carry over, as a new list continues
  // the previous one.
  void SetEffectList(std::vector<LightEffectStep> steps);

  // One pass (light thread). `deviceSpeed` (0..4) paces blink steps.
  void RunEffectList(uint8_t deviceSpeed);

  int CurrentStepIndex();

  // Step drawers; `phase` is the playback phase already in the kind's range.
  void StepEffectListBreath(const LightEffectStep& step, int phase);
  void FillFixedColour(const LightEffectStep& step);
  void StepEffectListBlink(const LightEffectStep& step, int phase, uint8_t deviceSpeed);
  void StepEffectListKind4(const LightEffectStep& step, int phase);
  void FillWheelColour(const LightEffectStep& step, int phase);

 private:
  // Advances the shared phase within the kind's limit; a phase left beyond
  // the limit by another kind starts over at 0.
  void AdvancePhase(int limit);
  uint8_t StepBright(const LightEffectStep& step);

  LedFrame& frame_;
  LightRangeGuard& guard_;

  std::mutex effectListLock;
  std::vector<LightEffectStep> effectList;
  int effectStepIndex = 0;
  int effectStepCount = 0;

  // Playback state, light thread only.
  LightEffectStep currentStep{};
  int phase_ = 0;
  int ticks_ = 0;
  int32_t stepTimeMs_ = 0;
  bool started_ = false;
  uint32_t lastStepChange_ = 0;
  uint8_t blinkOn_ = 0;
  uint32_t lastBlinkToggle_ = 0;
  uint8_t blinkColorIndex_ = 0;
  // Colour of multicolour breathing steps; nothing advances it.
  uint8_t breathColorIndex_ = 0;
};
