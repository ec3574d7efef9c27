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
  StepKeyBreathing(keyEffects, true);
  StepKeyColourCycle(keyEffects, true);
  StepKeyBlink(keyEffects, true);
}

void KeyEffects::ComposeKeyEffects() {
  std::lock_guard lock(keyEffectLock);
  StepKeyBreathing(keyEffects, false);
  ApplyKeyFixedColour(keyEffects);
  StepKeyColourCycle(keyEffects, false);
  StepKeyBlink(keyEffects, false);
  ApplyKeyOff(keyEffects);
}

// Records past the frame or the per-key arrays are not used; set-up covers
// every record the arrays hold, so a frame sized later finds them ready.
size_t KeyEffects::ActiveCount(const Records& records, bool init) const {
  return init ? std::min(records.size(), kMaxLeds)
              : std::min({records.size(), frame_.size(), kMaxLeds});
}

uint8_t KeyEffects::Bright(const LightListEntry& record) {
  return BrightnessLevels[guard_.Brightness(record.LEDBrightness, LightValueSource::KeyRecord)];
}

uint8_t KeyEffects::Speed(const LightListEntry& record) {
  return guard_.Speed(record.LEDSpeed, LightValueSource::KeyRecord);
}

void KeyEffects::StepKeyBreathing(const Records& records, bool init) {
  if (init) {
    for (KeyState& key : state_) key.breathPhase = key.breathColor = 0;
    return;
  }
  for (size_t i = 0; i < ActiveCount(records, false); ++i) {
    const LightListEntry& record = records[i];
    if (!record.present || record.LEDREGMode != kBreathing) continue;
    KeyState& key = state_[i];
    const WheelColor color = record.LEDMultiColor ? ColorWheel[key.breathColor] : RecordColor(record);
    key.breathPhase = static_cast<uint8_t>(key.breathPhase + Speed(record) + 4);
    if (key.breathPhase >= 128) {
      key.breathPhase = 0;
      ++key.breathColor;
      if (key.breathColor > 192) key.breathColor = 191;
    }
    PaintLed(frame_, i, color, ScaleLevel(BreathCurve[key.breathPhase], Bright(record)));
  }
}

void KeyEffects::ApplyKeyFixedColour(const Records& records) {
  for (size_t i = 0; i < ActiveCount(records, false); ++i) {
    const LightListEntry& record = records[i];
    if (record.present && record.LEDREGMode == kFixed) {
      PaintLed(frame_, i, RecordColor(record), Bright(record));
    }
  }
}

void KeyEffects::StepKeyColourCycle(const Records& records, bool init) {
  for (size_t i = 0; i < ActiveCount(records, init); ++i) {
    const LightListEntry& record = records[i];
    if (!record.present) continue;
    KeyState& key = state_[i];
    if (init) {
      key.cycleColor = 0;
      key.cycleTick = 0;
      key.cyclePeriod = KeyEffectTicks[2][Speed(record)];
      continue;
    }
    if (record.LEDREGMode != kCycle) continue;
    if (++key.cycleTick >= key.cyclePeriod) {
      key.cycleTick = 0;
      if (++key.cycleColor == 192) key.cycleColor = 0;
    }
    PaintLed(frame_, i, ColorWheel[key.cycleColor], Bright(record));
  }
}

void KeyEffects::StepKeyBlink(const Records& records, bool init) {
  const uint32_t now = platform::GetTickCount();
  for (size_t i = 0; i < ActiveCount(records, init); ++i) {
    const LightListEntry& record = records[i];
    KeyState& key = state_[i];
    if (init) {
      key.blinkLastToggle = 0;
      key.blinkOn = 0;
      key.blinkColor = 0;
      key.blinkPeriodMs = KeyEffectTicks[0][Speed(record)] * kBlinkUnitMs;
      continue;
    }
    // Every record keeps time; only blink records draw.
    if (now - key.blinkLastToggle >= key.blinkPeriodMs) {
      key.blinkOn = !key.blinkOn;
      key.blinkLastToggle = now;
      key.blinkColor = static_cast<uint8_t>(key.blinkColor + 14);
      if (key.blinkColor >= 192) key.blinkColor = 0;
    }
    if (!record.present || record.LEDREGMode != kBlink) continue;
    if (!key.blinkOn) {
      PaintLed(frame_, i, kBlack, 0);
    } else {
      PaintLed(frame_, i, record.LEDMultiColor ? ColorWheel[key.blinkColor] : RecordColor(record),
               Bright(record));
    }
  }
}

void KeyEffects::ApplyKeyOff(const Records& records) {
  for (size_t i = 0; i < ActiveCount(records, false); ++i) {
    const LightListEntry& record = records[i];
    if (record.present && record.LEDREGMode == kOff) PaintLed(frame_, i, kBlack, 0);
  }
}
