#pragma once

#include "device/keyboard/KeyboardParameterState.h"
#include "device/light/LightEngine.h"

// The keyboard's light engine: it plays the mode and speed of the keyboard's
// parameter state and adds the keyboard's own generators.
class KeyboardLightEngine : public LightEngine {
 public:
  static constexpr uint8_t kCustomColourMode = 20;
  static constexpr size_t kPageKeys = 126;

  KeyboardLightEngine(LedFrame& frame, const KeyboardParameterState& state);

  LightModeSpeed CurrentModeSpeed() override;

  // Mode 20: each key keeps its custom colour and takes the lighting
  // brightness as its level; LEDs past the page's keys stay as they are.
  void EffectBrightnessOnly();

 protected:
  void RunKindEffect(LightGenerator generator, uint8_t mode) override;

 private:
  const KeyboardParameterState& state_;
};
