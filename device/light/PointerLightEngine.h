#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "device/light/LightEngine.h"

// The light engine of the mouse, the mouse pad and the headset: the base
// generators plus a colour wave, running lights and the mouse's reactive fade.
//
// Running-light cells start seeded (one lit cell), at construction and
// whenever a pass sees a new mode: on the mouse at any change, on the mouse
// pad and headset when the mode becomes one of their running lights (6, 7).
class PointerLightEngine : public LightEngine {
 public:
  PointerLightEngine(LightKind kind, LedFrame& frame);

  // Any thread: a mouse input event flashes every LED in mode 6; it shows
  // from the next pass. Flashes that arrive meanwhile are kept (bounded).
  void OnMouseLightEvent();

  // Generators, run by the light pass.
  void EffectWave();
  void EffectFlow(uint8_t mode);
  void EffectFade(uint8_t mode);
  void StartLedFadeInMode6(size_t led, uint8_t state, uint8_t mode);
  void StartLedFade(size_t led, uint8_t state);

  // ClearLedArrays and one lit running-light cell.
  void SeedRunningLight();

  uint8_t ledFadeState(size_t led) const { return led < ledFadeState_.size() ? ledFadeState_[led] : 0; }
  uint8_t runCounter() const { return runCounter_; }

  static constexpr uint8_t kFlashMode = 6;
  static constexpr uint32_t kMaxPendingFlashes = 16;

 protected:
  void RunKindEffect(LightGenerator generator, uint8_t mode) override;
  void OnPassStart(uint8_t mode) override;

 private:
  size_t LedCount();
  bool SeedsOnEntering(uint8_t mode) const;
  // The colour of a running-light step: the LightInfo colour, or the next
  // wheel colour; while the light is at its leading end, the step keeps the
  // colour its LED shows.
  WheelColor RunningLightColor(size_t firstLed, bool atLeadingEnd, bool& skip);
  void PaintLevel(size_t led, WheelColor color, uint8_t workLevel);

  std::array<uint8_t, kMaxLeds> ledFadeState_{};
  uint8_t runCounter_ = 0;
  int lastMode_ = -1;
  std::atomic<uint32_t> pendingFlashes_{0};
};
