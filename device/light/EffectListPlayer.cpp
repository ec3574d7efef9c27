#include "device/light/EffectListPlayer.h"

#include "device/light/FramePaint.h"
#include "device/light/LightTables.h"
#include "platform/clock/Clock.h"

namespace {

constexpr int kBreathLimit = 128;
constexpr int kFixedLimit = 9;
constexpr int kBlinkLimit = 128;
constexpr int kWaveLimit = 192;
constexpr int kWheelLimit = 192;
constexpr int kWaveSpacing = 12;

WheelColor StepColor(const LightEffectStep& step) { return {step.red, step.green, step.blue}; }

}  // namespace

void EffectListPlayer::SetEffectList(std::vector<LightEffectStep> steps) {
  std::lock_guard lock(effectListLock);
  effectList = std::move(steps);
  effectStepCount = static_cast<int>(effectList.size());
  effectStepIndex = 0;
}

int EffectListPlayer::CurrentStepIndex() {
  std::lock_guard lock(effectListLock);
  return effectStepIndex;
}

void EffectListPlayer::AdvancePhase(int limit) {
  if (phase_ >= limit || phase_ < 0) phase_ = 0;
  ++phase_;
  if (phase_ == limit) phase_ = 0;
}

uint8_t EffectListPlayer::StepBright(const LightEffectStep& step) {
  return BrightnessLevels[guard_.Brightness(step.LEDBrightness, LightValueSource::EffectStep)];
}

void EffectListPlayer::RunEffectList(uint8_t deviceSpeed) {
  const uint32_t now = platform::GetTickCount();
  if (!started_) {
    started_ = true;
    lastStepChange_ = now;
  }
  {
    std::lock_guard lock(effectListLock);
    if (effectStepIndex >= effectStepCount) effectStepIndex = 0;
    if (effectList.empty()) {
      ClearFrame(frame_);
      return;
    }
    currentStep = effectList[static_cast<size_t>(effectStepIndex)];
  }
  stepTimeMs_ = currentStep.Time;
  ++ticks_;

  const LightEffectStep& step = currentStep;
  const uint8_t speed = guard_.Speed(step.LEDSpeed, LightValueSource::EffectStep);
  switch (step.LEDREGMode) {
    case 0:
      if (ticks_ >= PadHeadsetModeTicks[2][speed]) {
        AdvancePhase(kBreathLimit);
        ticks_ = 0;
        StepEffectListBreath(step, phase_);
      }
      break;
    case 1:
      if (ticks_ >= PadHeadsetModeTicks[3][speed]) {
        AdvancePhase(kFixedLimit);
        ticks_ = 0;
        FillFixedColour(step);
      }
      break;
    case 2:
      AdvancePhase(kBlinkLimit);
      if (ticks_ >= PadHeadsetModeTicks[4][speed]) ticks_ = 0;
      StepEffectListBlink(step, phase_, deviceSpeed);
      break;
    case 4:
      if (ticks_ >= PadHeadsetModeTicks[4][speed]) {
        AdvancePhase(kWaveLimit);
        ticks_ = 0;
        StepEffectListKind4(step, phase_);
      }
      break;
    case 5:
      // Colour-wheel steps take the keyboard's wheel pacing on every kind.
      if (ticks_ >= KeyboardModeTicks[1][speed]) {
        AdvancePhase(kWheelLimit);
        ticks_ = 0;
        FillWheelColour(step, phase_);
      }
      break;
    default:
      break;  // other kinds leave the frame as it is
  }
  if (ticks_ == 255) ticks_ = 0;

  // A negative Time compares as a huge unsigned span: the step holds.
  if (static_cast<uint32_t>(now - lastStepChange_) > static_cast<uint32_t>(stepTimeMs_)) {
    {
      std::lock_guard lock(effectListLock);
      ++effectStepIndex;
      if (effectStepIndex >= effectStepCount) effectStepIndex = 0;
    }
    lastStepChange_ = now;
  }
}

void EffectListPlayer::StepEffectListBreath(const LightEffectStep& step, int phase) {
  const WheelColor color = step.LEDMultiColor ? ColorWheel[breathColorIndex_] : StepColor(step);
  FillFrame(frame_, color, ScaleLevel(BreathCurve[static_cast<size_t>(phase) % BreathCurve.size()],
                                      StepBright(step)));
}

void EffectListPlayer::FillFixedColour(const LightEffectStep& step) {
  FillFrame(frame_, StepColor(step), StepBright(step));
}

void EffectListPlayer::StepEffectListBlink(const LightEffectStep& step, int phase,
                                           uint8_t deviceSpeed) {
  const uint32_t now = platform::GetTickCount();
  const uint8_t speed = guard_.Speed(deviceSpeed, LightValueSource::LightInfo);
  if (now - lastBlinkToggle_ >= PadHeadsetModeTicks[0][speed] * kBlinkUnitMs) {
    blinkOn_ = !blinkOn_;
    lastBlinkToggle_ = now;
    const int index = phase + 14;
    blinkColorIndex_ = index >= 192 ? 0 : static_cast<uint8_t>(index);
  }
  if (!blinkOn_) {
    FillFrame(frame_, kBlack, 0);
    return;
  }
  FillFrame(frame_, step.LEDMultiColor ? ColorWheel[blinkColorIndex_] : StepColor(step),
            StepBright(step));
}

void EffectListPlayer::StepEffectListKind4(const LightEffectStep& step, int phase) {
  const uint8_t bright = StepBright(step);
  int d;
  if (step.LEDDirection == 0) {
    d = phase + 1;
    if (d == 192) d = 0;
  } else {
    d = 192 - phase;
    if (d == 192) d = 191;
  }
  // Indexes step by 12 around the wheel (192) or the wave curve (96).
  if (step.LEDMultiColor) {
    for (size_t i = 0; i < frame_.size(); ++i) {
      PaintLed(frame_, i, ColorWheel[static_cast<size_t>(d)], bright);
      d += kWaveSpacing;
      if (d >= 192) d -= 192;
    }
    return;
  }
  d %= 96;
  const WheelColor color = StepColor(step);
  for (size_t i = 0; i < frame_.size(); ++i) {
    d += kWaveSpacing;
    if (d >= 96) d -= 96;
    PaintLed(frame_, i, color, ScaleLevel(WaveCurve[static_cast<size_t>(d)], bright));
  }
}

void EffectListPlayer::FillWheelColour(const LightEffectStep& step, int phase) {
  FillFrame(frame_, ColorWheel[static_cast<size_t>(phase) % ColorWheel.size()], StepBright(step));
}
