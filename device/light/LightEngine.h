#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "device/light/EffectListPlayer.h"
#include "device/light/KeyEffects.h"
#include "device/light/LedFrame.h"
#include "device/light/LightKind.h"
#include "device/light/LightModeTable.h"
#include "device/light/LightRandom.h"
#include "device/light/LightRangeGuard.h"
#include "device/light/LightWorkState.h"
#include "storage/ProfileRecords.h"

struct LightModeSpeed {
  uint8_t mode = 0;
  uint8_t speed = 0;  // 0..4
};

// A device's PC-side light engine: computes its LED frame pass by pass from
// the current mode. The base generators are shared by every kind; the kinds
// override them and add their own modes through RunKindEffect.
//
// Threads: the light pass (light thread) owns the work state and the
// playback state. Any thread may set the lighting record, the effect list,
// the per-key records, or ask for a mode reset, and may read or write LEDs.
class LightEngine {
 public:
  LightEngine(LightKind kind, LedFrame& frame);
  virtual ~LightEngine() = default;
  LightEngine(const LightEngine&) = delete;
  LightEngine& operator=(const LightEngine&) = delete;

  LightKind kind() const { return kind_; }
  LedFrame& frame() { return frame_; }

  // The lighting record; the next pass (or RefreshLightInfo) takes a copy.
  void SetLightInfo(const LightInfo& info);
  LightInfo GetLightInfo() const;
  // Takes the copy that generators read (done at the start of every pass).
  void RefreshLightInfo();

  // The mode and speed a pass plays; kinds read their parameter state.
  virtual LightModeSpeed CurrentModeSpeed();

  // One pass of the light thread: the mode's generator once the tick count
  // reaches its threshold, else the effect list, then the per-key effects.
  void RunLightPass();
  uint32_t tickCounter() const { return tickCounter_; }
  // The current mode's generator once, whatever the tick count (tests, benchmarks).
  void RunCurrentGenerator();

  // The new mode's generator state is reset before the next pass.
  void RequestModeReset() { resetRequested_.store(true, std::memory_order_release); }

  // Base generators.
  virtual void StepBreathing();
  virtual void StepBreathingFourColors();
  virtual void StepStaticColor();
  virtual void StepColorWheel();
  virtual void StepBlink();
  virtual void StepBlinkFourColors();
  virtual void StepAllOff();

  // LEDs as packed words (red lowest, level highest); out of range is ignored / 0.
  void SetLedColor(int32_t index, uint32_t packed);
  uint32_t GetLedColor(int32_t index) const;

  // Work-state steps used by the kinds' modes.
  void DecayBarLevel(uint8_t index, uint8_t variant);
  virtual void RaiseBarColumns();
  void RotateBars(bool rightwards);
  void RotateBarPrefix(uint8_t count, bool rightwards);
  void ClearLedArrays();

  void SetEffectList(std::vector<LightEffectStep> steps) { player_.SetEffectList(std::move(steps)); }
  void RunEffectList();
  void SetKeyEffects(std::vector<LightListEntry> records) { keys_.SetKeyEffects(std::move(records)); }
  void ComposeKeyEffects() { keys_.ComposeKeyEffects(); }

  LightWorkState& work() { return work_; }
  EffectListPlayer& effectListPlayer() { return player_; }
  LightRangeGuard& rangeGuard() { return guard_; }
  // The device's random picks; tests seed it before the light thread runs.
  LightRandom& random() { return random_; }

 protected:
  // The kinds' own generators (waves, running lights, keyboard modes).
  virtual void RunKindEffect(LightGenerator generator, uint8_t mode);
  // Resets the generator state of a newly chosen mode (light thread).
  virtual void OnModeReset() {}
  // Start of every pass (light thread), with the mode it plays: kinds take
  // the events handed over by other threads and notice mode changes here.
  virtual void OnPassStart(uint8_t /*mode*/) {}

  // The lighting record of this pass, with speed and brightness in range.
  const LightInfo& Info() const { return info_; }
  uint8_t Bright() const { return BrightnessLevels[info_.Light]; }
  // LightInfo colour, or the wheel entry when multicolour is on.
  WheelColor ModeColor(uint8_t wheelIndex) const;

 private:
  void RunGenerator(LightGenerator generator, uint8_t mode);
  LightModeSpeed BeginPass();
  bool BlinkDue();

  const LightKind kind_;
  LedFrame& frame_;
  LightRangeGuard guard_;

  mutable std::mutex infoLock_;
  LightInfo sharedInfo_{};
  LightInfo info_{};

  std::atomic<bool> resetRequested_{false};
  uint32_t tickCounter_ = 0;
  LightWorkState work_;
  EffectListPlayer player_;
  KeyEffects keys_;
  LightRandom random_;
};
