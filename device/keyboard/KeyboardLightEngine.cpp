#include "device/keyboard/KeyboardLightEngine.h"

#include <algorithm>

#include "device/light/KeyboardMusicModes.h"

KeyboardLightEngine::KeyboardLightEngine(LedFrame& frame, const KeyboardParameterState& state)
    : LightEngine(LightKind::Keyboard, frame), state_(state) {}

LightModeSpeed KeyboardLightEngine::CurrentModeSpeed() {
  return {state_.mode.load(std::memory_order_relaxed),
          state_.speed.load(std::memory_order_relaxed)};
}

KeyboardEffect KeyboardLightEngine::Effect(uint8_t mode) {
  return KeyboardEffect{work(), modes_, frame(), Info(), audio_, random(), mode};
}

void KeyboardLightEngine::StepBreathing() {
  KeyboardEffect e = Effect(CurrentModeSpeed().mode);
  StepKeyboardBreathing(e);
}

void KeyboardLightEngine::StepStaticColor() {
  KeyboardEffect e = Effect(CurrentModeSpeed().mode);
  StepKeyboardStaticColor(e);
}

void KeyboardLightEngine::EffectBrightnessOnly() {
  const uint8_t level = Bright();
  const size_t keys = std::min(kPageKeys, frame().size());
  for (size_t key = 0; key < keys; ++key) frame().SetLevel(key, level);
}

void KeyboardLightEngine::QueueKeyEvent(uint8_t key, uint8_t event) {
  inputs_.PushKeyEvent({key, event, false});
}

void KeyboardLightEngine::SetAudioLightInfo(const AudioLightInfo& info) {
  std::lock_guard lock(audioLock_);
  sharedAudio_ = info;
}

AudioLightInfo KeyboardLightEngine::SharedAudio() const {
  std::lock_guard lock(audioLock_);
  return sharedAudio_;
}

void KeyboardLightEngine::SetMusicLevels(std::span<const int> levels) {
  const bool beat = state_.mode.load(std::memory_order_relaxed) == kMusicMode &&
                    SharedAudio().AudioMode == kMusicKeysSubMode;
  if (!beat) return inputs_.SetMusicLevels(levels);
  std::array<int, kMusicLevelCount> taken{};
  std::copy_n(levels.begin(), std::min(levels.size(), taken.size()), taken.begin());
  musicBeat_ += MusicLoudness(taken);
  if (musicBeat_ > kBeatThreshold) {
    musicBeat_ = 0;
    inputs_.PushKeyEvent({kBeatRippleKey, kKeyPress, true});
  }
}

void KeyboardLightEngine::OnModeReset() {
  const uint8_t mode = CurrentModeSpeed().mode;
  KeyboardEffect e = Effect(mode);
  StartKeyboardMode(e, mode);
}

void KeyboardLightEngine::OnPassStart(uint8_t mode) {
  audio_ = SharedAudio();
  modes_.hostColor = inputs_.HostColour();
  KeyboardEffect e = Effect(mode);
  if (phaseRestart_.exchange(false, std::memory_order_acq_rel)) RestartKeyboardPhase(e, mode);
  const size_t count = inputs_.TakeKeyEvents(taken_);
  for (size_t i = 0; i < count; ++i) {
    const auto& event = taken_[i];
    if (event.rippleOnly) {
      OnKeyPressRipple(e, event.key, event.event);
    } else {
      DispatchKeyEvent(e, event.key, event.event);
    }
  }
}

void KeyboardLightEngine::RunKindEffect(LightGenerator, uint8_t mode) {
  if (mode == kCustomColourMode) return EffectBrightnessOnly();
  if (mode == kMusicMode) modes_.musicLevels = inputs_.TakeMusicLevels();
  KeyboardEffect e = Effect(mode);
  RunKeyboardMode(e, mode);
}
