#pragma once

#include <atomic>
#include <mutex>
#include <span>

#include "device/keyboard/KeyboardParameterState.h"
#include "device/light/KeyboardLightInputs.h"
#include "device/light/KeyboardLightModes.h"
#include "device/light/LightEngine.h"

// The keyboard's light engine: it plays the mode and speed of the keyboard's
// parameter state and adds the keyboard's own generators. Key events, music
// levels, host colours and mode starts come from other threads and are taken
// by the light pass at its start.
class KeyboardLightEngine : public LightEngine {
 public:
  static constexpr uint8_t kCustomColourMode = 20;
  static constexpr uint8_t kMusicMode = 29;
  static constexpr uint8_t kMusicKeysSubMode = 2;
  static constexpr uint8_t kBeatRippleKey = 51;
  static constexpr int kBeatThreshold = 70;
  static constexpr size_t kPageKeys = 126;

  KeyboardLightEngine(LedFrame& frame, const KeyboardParameterState& state);

  LightModeSpeed CurrentModeSpeed() override;

  // The keyboard's breathing and static colour.
  void StepBreathing() override;
  void StepStaticColor() override;

  // Mode 20: each key keeps its custom colour and takes the lighting
  // brightness as its level; LEDs past the page's keys stay as they are.
  void EffectBrightnessOnly();

  // Any thread. A key press or release by key index; shows in this or the next frame.
  void QueueKeyEvent(uint8_t key, uint8_t event);
  // The profile was applied again without a mode change: the phase starts
  // over (and in the rain mode the colour trail).
  void RequestPhaseRestart() { phaseRestart_.store(true, std::memory_order_release); }
  void SetAudioLightInfo(const AudioLightInfo& info);

  // UI thread. The spectrum's band levels (what there is, up to 25); in the
  // music keys sub-mode they feed the beat that starts ripples at once.
  void SetMusicLevels(std::span<const int> levels);
  // UI thread. Values 0, 1, 2 are the host colour.
  void SetMusicBands(std::span<const int> values) { inputs_.SetMusicBands(values); }

  // The light pass's state, for tests.
  KeyboardModeState& modes() { return modes_; }

 protected:
  void RunKindEffect(LightGenerator generator, uint8_t mode) override;
  void OnModeReset() override;
  void OnPassStart(uint8_t mode) override;

 private:
  KeyboardEffect Effect(uint8_t mode);
  AudioLightInfo SharedAudio() const;

  const KeyboardParameterState& state_;
  KeyboardModeState modes_;
  KeyboardLightInputs inputs_;
  KeyboardLightInputs::KeyEvents taken_{};
  mutable std::mutex audioLock_;
  AudioLightInfo sharedAudio_{};
  AudioLightInfo audio_{};
  std::atomic<bool> phaseRestart_{false};
  int musicBeat_ = 0;  // UI thread only
};
