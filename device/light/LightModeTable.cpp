#include "device/light/LightModeTable.h"

#include <array>
#include <utility>

#include "device/light/LightTables.h"

namespace {

using G = LightGenerator;

constexpr std::array<LightModeEntry, 11> kMouseModes = {{
    {G::Wave, 0},
    {G::ColorWheel, 1},
    {G::Breathing, 2},
    {G::StaticColor, 3},
    {G::Blink, 4},
    {G::Flow, 5},
    {G::Fade, 6},
    {G::BreathingFourColors, 2},
    {G::BlinkFourColors, 4},
    {G::EffectList, 0},
    {G::AllOff, 10},
}};

constexpr std::array<LightModeEntry, 9> kPadHeadsetModes = {{
    {G::Wave, 0},
    {G::ColorWheel, 1},
    {G::Breathing, 2},
    {G::StaticColor, 3},
    {G::Blink, 4},
    {G::EffectList, 0},
    {G::Fade, 6},
    {G::Flow, 7},
    {G::AllOff, 8},
}};

constexpr uint8_t kKeyboardLastMode = 30;
constexpr uint8_t kKeyboardMusicMode = 29;

// Keyboard modes that play a shared generator; every other mode 1..30 is one
// of the keyboard's own (row = mode), 0 and 19 play the effect list.
constexpr std::array<std::pair<uint8_t, LightModeEntry>, 5> kKeyboardSharedModes = {{
    {4, {G::ColorWheel, 4}},
    {23, {G::Blink, 23}},
    {26, {G::BreathingFourColors, 5}},
    {27, {G::BlinkFourColors, 23}},
    {28, {G::AllOff, 28}},
}};

LightModeEntry KeyboardMode(uint8_t mode) {
  if (mode == 0 || mode == 19 || mode > kKeyboardLastMode) return {};
  if (mode == kKeyboardMusicMode) return {G::KeyboardMode, 0, 2, true};
  for (const auto& [shared, entry] : kKeyboardSharedModes) {
    if (shared == mode) return entry;
  }
  return {G::KeyboardMode, mode};
}

template <size_t N>
LightModeEntry FromTable(const std::array<LightModeEntry, N>& table, uint8_t mode) {
  return mode < N ? table[mode] : LightModeEntry{};
}

}  // namespace

LightModeEntry LookupLightMode(LightKind kind, uint8_t mode) {
  switch (kind) {
    case LightKind::Keyboard: return KeyboardMode(mode);
    case LightKind::Mouse: return FromTable(kMouseModes, mode);
    case LightKind::MousePad:
    case LightKind::Headset: return FromTable(kPadHeadsetModes, mode);
  }
  return {};
}

bool IsLightModeOf(LightKind kind, uint8_t mode) {
  switch (kind) {
    case LightKind::Keyboard: return mode <= kKeyboardLastMode;
    case LightKind::Mouse: return mode < kMouseModes.size();
    case LightKind::MousePad:
    case LightKind::Headset: return mode < kPadHeadsetModes.size();
  }
  return false;
}

uint8_t LightModeThreshold(LightKind kind, const LightModeEntry& entry, uint8_t speed) {
  if (entry.hasFixedThreshold) return entry.fixedThreshold;
  if (speed > kMaxSpeed) speed = kMaxSpeed;
  switch (kind) {
    case LightKind::Keyboard: return KeyboardModeTicks.at(entry.row)[speed];
    case LightKind::Mouse: return MouseModeTicks.at(entry.row)[speed];
    case LightKind::MousePad:
    case LightKind::Headset: return PadHeadsetModeTicks.at(entry.row)[speed];
  }
  return 0;
}
