#include "device/light/KeyEffects.h"

#include <algorithm>

#include "device/light/FramePaint.h"
#include "platform/clock/Clock.h"

namespace {

enum KeyEffectKind : uint8_t { kBreathing = 0, kFixed = 1, kBlink = 2, kCycle = 3, kOff = 4 };

WheelColor RecordColor(const LightListEntry& record) {
  return {record.red, record.green, record.blue};
}

}  // namespace

void KeyEffects::SetKeyEffects(std::vector<LightListEntry> records) {
  std::lock_guard lock(keyEffectLock);
  keyEffects = std::move(records);
  state_.fill(KeyState{});
  // Set-up covers every record the arrays hold, so a frame sized later finds
  // them ready; speeds and brightness are read once, here.
  const size_t count = std::min(keyEffects.size(), kMaxLeds);
  for (size_t i = 0; i < count; ++i) {
    const LightListEntry& record = keyEffects[i];
    KeyState& key = state_[i];
    const uint8_t speed = guard_.Speed(record.LEDSpeed, LightValueSource::KeyRecord);
    key.speed = speed;
    key.bright =
        BrightnessLevels[guard_.Brightness(record.LEDBrightness, LightValueSource::KeyRecord)];
    key.blinkPeriodMs = KeyEffectTicks[0][speed] * kBlinkUnitMs;
    if (record.present) key.cyclePeriod = KeyEffectTicks[2][speed];
  }
}

// Each record drives only its own LED, so one walk over the records in which
// each takes its kind's step gives what a walk per kind (0, 1, 3, 2, 4) gives.
void KeyEffects::ComposeKeyEffects() {
  std::lock_guard lock(keyEffectLock);
  const uint32_t now = platform::GetTickCount();
  const size_t count = std::min({keyEffects.size(), frame_.size(), kMaxLeds});
  for (size_t i = 0; i < count; ++i) {
    const LightListEntry& record = keyEffects[i];
    KeyState& key = state_[i];
    KeepBlinkTime(key, now);  // every record, whatever its kind
    if (!record.present) continue;
    switch (record.LEDREGMode) {
      case kBreathing: StepKeyBreathing(record, key, i); break;
      case kFixed: ApplyKeyFixedColour(record, key, i); break;
      case kCycle: StepKeyColourCycle(key, i); break;
      case kBlink: StepKeyBlink(record, key, i); break;
      case kOff: ApplyKeyOff(i); break;
      default: break;
    }
  }
}

void KeyEffects::StepKeyBreathing(const LightListEntry& record, KeyState& key, size_t led) {
  const WheelColor color = record.LEDMultiColor ? ColorWheel[key.breathColor] : RecordColor(record);
  key.breathPhase = static_cast<uint8_t>(key.breathPhase + key.speed + 4);
  if (key.breathPhase >= 128) {
    key.breathPhase = 0;
    ++key.breathColor;
    if (key.breathColor > 192) key.breathColor = 191;
  }
  PaintLed(frame_, led, color, ScaleLevel(BreathCurve[key.breathPhase], key.bright));
}

void KeyEffects::ApplyKeyFixedColour(const LightListEntry& record, const KeyState& key,
                                     size_t led) {
  PaintLed(frame_, led, RecordColor(record), key.bright);
}

void KeyEffects::StepKeyColourCycle(KeyState& key, size_t led) {
  if (++key.cycleTick >= key.cyclePeriod) {
    key.cycleTick = 0;
    if (++key.cycleColor == 192) key.cycleColor = 0;
  }
  PaintLed(frame_, led, ColorWheel[key.cycleColor], key.bright);
}

void KeyEffects::KeepBlinkTime(KeyState& key, uint32_t now) {
  if (now - key.blinkLastToggle < key.blinkPeriodMs) return;
  key.blinkOn = !key.blinkOn;
  key.blinkLastToggle = now;
  key.blinkColor = static_cast<uint8_t>(key.blinkColor + 14);
  if (key.blinkColor >= 192) key.blinkColor = 0;
}

void KeyEffects::StepKeyBlink(const LightListEntry& record, const KeyState& key, size_t led) {
  if (!key.blinkOn) return PaintLed(frame_, led, kBlack, 0);
  PaintLed(frame_, led, record.LEDMultiColor ? ColorWheel[key.blinkColor] : RecordColor(record),
           key.bright);
}

void KeyEffects::ApplyKeyOff(size_t led) { PaintLed(frame_, led, kBlack, 0); }
