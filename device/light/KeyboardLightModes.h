#pragma once

#include <array>
#include <cstdint>

#include "device/light/KeyboardLightTables.h"
#include "device/light/LedFrame.h"
#include "device/light/LightRandom.h"
#include "device/light/LightWorkState.h"
#include "storage/ProfileRecords.h"

// The keyboard's light modes as functions over one effect state. The light
// pass owns the state; other threads hand their inputs over (KeyboardLightInputs).

inline constexpr size_t kRipplePlaneCount = 4;
inline constexpr size_t kMusicLevelCount = 25;
inline constexpr size_t kHostColourCount = 6;
inline constexpr uint8_t kKeyPress = 1;
inline constexpr uint8_t kKeyRelease = 2;

// Mode state of the keyboard besides the engine's work state.
struct KeyboardModeState {
  // Planes A (up-left), B (up-right), C (down-right), D (down-left): byte c
  // holds grid column c, bit r row r; bits 6 and 7 travel unseen.
  std::array<std::array<uint8_t, kGridColumns>, kRipplePlaneCount> ripplePlanes{};
  uint8_t effectStage = 0;
  std::array<uint8_t, kMaxLeds> keyState{};    // 0 idle, 1 rising, 2 falling
  std::array<uint8_t, kMaxLeds> keyPressed{};  // 1 while held
  std::array<uint8_t, kMaxLeds> keyPhase{};
  std::array<int, kMusicLevelCount> musicLevels{};  // the level set of this frame
  std::array<int, kMusicLevelCount> musicPeakFlags{};
  std::array<int, kHostColourCount> hostColor{};
};

// What one generator step works on.
struct KeyboardEffect {
  LightWorkState& work;
  KeyboardModeState& modes;
  LedFrame& frame;
  const LightInfo& info;  // the device's lighting record, speed and brightness in range
  const AudioLightInfo& audio;
  LightRandom& random;
  uint8_t mode;
};

// Mode start: the reset of a mode change and the start of the new mode.
void ResetEffectState(KeyboardEffect& e);
void ResetMusicState(KeyboardEffect& e);
void SetupRainbowPhases(KeyboardEffect& e);
void SetupGridPhases(KeyboardEffect& e);
void SetupSpiralPhases(KeyboardEffect& e);
void SeedRippleCentre(KeyboardEffect& e);
void SeedEdgeWave(KeyboardEffect& e);
// ResetEffectState and the start of `mode`.
void StartKeyboardMode(KeyboardEffect& e, uint8_t mode);
// What every profile application does: phase 0, and in the rain mode the
// colour indexes back to 0.
void RestartKeyboardPhase(KeyboardEffect& e, uint8_t mode);

// Ripple planes.
void LightRippleFront(KeyboardEffect& e);
void AdvanceRipple(KeyboardEffect& e);
void SpreadRippleSideways(KeyboardEffect& e);

// Key events by key index (event 1 press, 2 release).
void DispatchKeyEvent(KeyboardEffect& e, uint8_t key, uint8_t event);
void OnKeyPressFlash(KeyboardEffect& e, uint8_t key, uint8_t event);
void OnKeyPressRipple(KeyboardEffect& e, uint8_t key, uint8_t event);
void OnKeyPressSpread(KeyboardEffect& e, uint8_t key, uint8_t event);
bool IsNeighbourLit(const KeyboardEffect& e, int column, int row, uint8_t key);
// The key when KeyOrder holds it, else kNoKey.
uint8_t CheckKeyInOrder(uint8_t key);

// Generators.
void EffectColumnWave(KeyboardEffect& e);
void EffectColumnScroll(KeyboardEffect& e);
void EffectSequenceWave(KeyboardEffect& e);
void StepKeyboardBreathing(KeyboardEffect& e);
void StepKeyboardStaticColor(KeyboardEffect& e);
void EffectReactiveFade(KeyboardEffect& e);
void EffectRippleLevels(KeyboardEffect& e);
void EffectRippleBreath(KeyboardEffect& e);
void EffectRandomSparkle(KeyboardEffect& e);
void EffectWheelPerKey(KeyboardEffect& e);
void EffectRowWave(KeyboardEffect& e);
void EffectEdgeWave(KeyboardEffect& e);
void EffectCrossWave(KeyboardEffect& e);
void EffectKeyBreath(KeyboardEffect& e);
void EffectBounce(KeyboardEffect& e);
void EffectPresetColours(KeyboardEffect& e);
void EffectDiagonalWave(KeyboardEffect& e);
void EffectKeyChase(KeyboardEffect& e);
void EffectRandomBreath(KeyboardEffect& e);
void EffectRain(KeyboardEffect& e);
void EffectHostColour(KeyboardEffect& e);

// The keyboard generator of `mode`; false when the mode has none of its own
// (the engine's shared generators, the custom group, the effect list).
bool RunKeyboardMode(KeyboardEffect& e, uint8_t mode);
