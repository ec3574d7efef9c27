#include "device/light/LightEngine.h"

#include <algorithm>
#include <array>

#include "device/light/FramePaint.h"
#include "device/light/LevelDecay.h"
#include "device/light/StepPhase.h"
#include "platform/clock/Clock.h"

namespace {

uint8_t FourColorIndex(uint8_t index) { return index < FourColors.size() ? index : 0; }

}  // namespace

LightEngine::LightEngine(LightKind kind, LedFrame& frame)
    : kind_(kind), frame_(frame), player_(frame, guard_), keys_(frame, guard_) {}

void LightEngine::SetLightInfo(const LightInfo& info) {
  std::lock_guard lock(infoLock_);
  sharedInfo_ = info;
}

LightInfo LightEngine::GetLightInfo() const {
  std::lock_guard lock(infoLock_);
  return sharedInfo_;
}

void LightEngine::RefreshLightInfo() {
  LightInfo info = GetLightInfo();
  info.Light = guard_.Brightness(info.Light, LightValueSource::LightInfo);
  info.Speed = guard_.Speed(info.Speed, LightValueSource::LightInfo);
  info_ = info;
}

LightModeSpeed LightEngine::CurrentModeSpeed() { return {info_.SelectItem, info_.Speed}; }

void LightEngine::RunLightPass() {
  const LightModeSpeed current = BeginPass();
  if (tickCounter_ < UINT32_MAX) ++tickCounter_;

  const uint8_t speed = guard_.Speed(current.speed, LightValueSource::LightInfo);
  const LightModeEntry entry = LookupLightMode(kind_, current.mode);
  if (entry.generator == LightGenerator::EffectList) {
    RunEffectList();
  } else if (tickCounter_ >= LightModeThreshold(kind_, entry, speed)) {
    RunGenerator(entry.generator, current.mode);
    tickCounter_ = 0;
  }
  if (kind_ != LightKind::Mouse) ComposeKeyEffects();
}

void LightEngine::RunCurrentGenerator() {
  const LightModeSpeed current = BeginPass();
  RunGenerator(LookupLightMode(kind_, current.mode).generator, current.mode);
}

LightModeSpeed LightEngine::BeginPass() {
  if (resetRequested_.exchange(false, std::memory_order_acq_rel)) OnModeReset();
  RefreshLightInfo();
  const LightModeSpeed current = CurrentModeSpeed();
  OnPassStart(current.mode);
  return current;
}

void LightEngine::RunEffectList() { player_.RunEffectList(info_.Speed); }

void LightEngine::RunGenerator(LightGenerator generator, uint8_t mode) {
  switch (generator) {
    case LightGenerator::Breathing: StepBreathing(); break;
    case LightGenerator::BreathingFourColors: StepBreathingFourColors(); break;
    case LightGenerator::StaticColor: StepStaticColor(); break;
    case LightGenerator::ColorWheel: StepColorWheel(); break;
    case LightGenerator::Blink: StepBlink(); break;
    case LightGenerator::BlinkFourColors: StepBlinkFourColors(); break;
    case LightGenerator::AllOff: StepAllOff(); break;
    case LightGenerator::EffectList: RunEffectList(); break;
    case LightGenerator::Wave:
    case LightGenerator::Flow:
    case LightGenerator::Fade:
    case LightGenerator::KeyboardMode: RunKindEffect(generator, mode); break;
  }
}

void LightEngine::RunKindEffect(LightGenerator, uint8_t) {}

WheelColor LightEngine::ModeColor(uint8_t wheelIndex) const {
  if (info_.MultiColor) return ColorWheel[wheelIndex];
  return {info_.Red, info_.Green, info_.Blue};
}

void LightEngine::StepBreathing() {
  work_.effectPhase = StepPhase(info_.Fx != 0, 128, work_.effectPhase, 1);
  if (work_.effectPhase == 0) {
    work_.effectColorIndex = static_cast<uint8_t>(work_.effectColorIndex + 16);
    if (work_.effectColorIndex > 192) work_.effectColorIndex = 0;
  }
  FillFrame(frame_, ModeColor(work_.effectColorIndex),
            ScaleLevel(BreathCurve[work_.effectPhase], Bright()));
}

void LightEngine::StepBreathingFourColors() {
  work_.effectPhase = StepPhase(info_.Fx != 0, 128, work_.effectPhase, 1);
  // Another mode may have left any index behind.
  work_.effectColorIndex = FourColorIndex(work_.effectColorIndex);
  if (work_.effectPhase == 0) work_.effectColorIndex = FourColorIndex(work_.effectColorIndex + 1);
  FillFrame(frame_, FourColors[work_.effectColorIndex],
            ScaleLevel(BreathCurve[work_.effectPhase], Bright()));
}

void LightEngine::StepStaticColor() {
  FillFrame(frame_, {info_.Red, info_.Green, info_.Blue}, Bright());
}

void LightEngine::StepColorWheel() {
  work_.effectPhase = StepPhase(info_.Fx != 0, 192, work_.effectPhase, 1);
  FillFrame(frame_, ColorWheel[work_.effectPhase], Bright());
}

bool LightEngine::BlinkDue() {
  const uint32_t now = platform::GetTickCount();
  if (now - work_.lastToggleTick < PadHeadsetModeTicks[0][info_.Speed] * kBlinkUnitMs) return false;
  work_.blinkOn = !work_.blinkOn;
  work_.lastToggleTick = now;
  return true;
}

void LightEngine::StepBlink() {
  if (BlinkDue()) {
    work_.effectPhase = static_cast<uint8_t>(work_.effectPhase + 16);
    if (work_.effectPhase >= 192) work_.effectPhase = 0;
  }
  if (!work_.blinkOn) return FillFrame(frame_, kBlack, 0);
  FillFrame(frame_, ModeColor(work_.effectPhase), Bright());
}

void LightEngine::StepBlinkFourColors() {
  work_.effectPhase = FourColorIndex(work_.effectPhase);
  if (BlinkDue()) work_.effectPhase = FourColorIndex(work_.effectPhase + 1);
  if (!work_.blinkOn) return FillFrame(frame_, kBlack, 0);
  FillFrame(frame_, FourColors[work_.effectPhase], Bright());
}

void LightEngine::StepAllOff() { FillFrame(frame_, kBlack, 0); }

void LightEngine::SetLedColor(int32_t index, uint32_t packed) {
  if (index >= 0) frame_.Set(static_cast<size_t>(index), packed);
}

uint32_t LightEngine::GetLedColor(int32_t index) const {
  return index >= 0 ? frame_.Get(static_cast<size_t>(index)) : 0;
}

void LightEngine::DecayBarLevel(uint8_t index, uint8_t variant) {
  if (index < kMaxLeds) work_.ledLevels[index] = DecayLevel(work_.ledLevels[index], variant);
}

void LightEngine::RaiseBarColumns() {
  if (kind_ == LightKind::MousePad || kind_ == LightKind::Headset) {
    const size_t count = std::min({frame_.size(), kMaxLeds, kBarCells});
    for (size_t i = 0; i < count; ++i) {
      if (work_.barColumns[i] != 0) work_.ledLevels[i] = 255;
    }
    return;
  }
  for (size_t i = 0; i <= 8; ++i) {
    if (work_.barColumns[i] != 0) work_.ledLevels[i] = 255;
  }
}

void LightEngine::RotateBars(bool rightwards) { RotateBarPrefix(kBarCells, rightwards); }

void LightEngine::RotateBarPrefix(uint8_t count, bool rightwards) {
  const size_t n = std::min<size_t>(count, kBarCells);
  if (n < 2) return;
  auto first = work_.barColumns.begin();
  if (rightwards) {
    std::rotate(first, first + static_cast<std::ptrdiff_t>(n - 1), first + static_cast<std::ptrdiff_t>(n));
  } else {
    std::rotate(first, first + 1, first + static_cast<std::ptrdiff_t>(n));
  }
}

void LightEngine::ClearLedArrays() {
  work_.ledLevels.fill(0);
  work_.barColumns.fill(0);
}
