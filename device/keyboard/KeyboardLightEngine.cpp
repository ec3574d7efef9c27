#include "device/keyboard/KeyboardLightEngine.h"

#include <algorithm>

KeyboardLightEngine::KeyboardLightEngine(LedFrame& frame, const KeyboardParameterState& state)
    : LightEngine(LightKind::Keyboard, frame), state_(state) {}

LightModeSpeed KeyboardLightEngine::CurrentModeSpeed() {
  return {state_.mode.load(std::memory_order_relaxed),
          state_.speed.load(std::memory_order_relaxed)};
}

void KeyboardLightEngine::EffectBrightnessOnly() {
  const uint8_t level = Bright();
  const size_t keys = std::min(kPageKeys, frame().size());
  for (size_t key = 0; key < keys; ++key) frame().SetLevel(key, level);
}

void KeyboardLightEngine::RunKindEffect(LightGenerator, uint8_t mode) {
  if (mode == kCustomColourMode) EffectBrightnessOnly();
}
