#include "device/light/PointerLightEngine.h"

#include <algorithm>

#include "device/light/FramePaint.h"
#include "device/light/PointerLightTables.h"
#include "device/light/StepPhase.h"

namespace {

// How a kind walks its wave: the phase limit and step, whether the first unit
// starts one past the phase, and the index step per unit.
struct WaveWalk {
  uint8_t limit;
  uint8_t phaseStep;
  bool startAfterPhase;
  uint8_t unitStep;
};

constexpr WaveWalk kWheelWalk{192, 1, true, 7};
constexpr WaveWalk kCurveWalk{96, 1, true, 7};
constexpr WaveWalk kHeadsetWheelWalk{192, 1, true, 16};
constexpr WaveWalk kHeadsetCurveWalk{96, 3, false, 10};

uint8_t WheelIndexAfter(uint8_t phase) { return static_cast<uint8_t>(phase >= 192 ? phase - 192 : phase); }

}  // namespace

PointerLightEngine::PointerLightEngine(LightKind kind, LedFrame& frame) : LightEngine(kind, frame) {
  SeedRunningLight();
}

size_t PointerLightEngine::LedCount() {
  return std::min(frame().size(), kMaxLeds);
}

void PointerLightEngine::SeedRunningLight() {
  ClearLedArrays();
  work().barColumns[0] = 1;
}

bool PointerLightEngine::SeedsOnEntering(uint8_t mode) const {
  if (kind() == LightKind::Mouse) return true;
  return mode == 6 || mode == 7;
}

void PointerLightEngine::OnPassStart(uint8_t mode) {
  if (lastMode_ >= 0 && lastMode_ != mode && SeedsOnEntering(mode)) SeedRunningLight();
  lastMode_ = mode;

  const uint32_t flashes = pendingFlashes_.exchange(0, std::memory_order_acq_rel);
  if (kind() != LightKind::Mouse) return;
  for (uint32_t n = 0; n < flashes; ++n) {
    for (size_t led = 0; led < LedCount(); ++led) StartLedFadeInMode6(led, 1, mode);
  }
}

void PointerLightEngine::OnMouseLightEvent() {
  uint32_t pending = pendingFlashes_.load(std::memory_order_relaxed);
  while (pending < kMaxPendingFlashes &&
         !pendingFlashes_.compare_exchange_weak(pending, pending + 1, std::memory_order_acq_rel)) {
  }
}

void PointerLightEngine::StartLedFadeInMode6(size_t led, uint8_t state, uint8_t mode) {
  if (mode == kFlashMode) StartLedFade(led, state);
}

void PointerLightEngine::StartLedFade(size_t led, uint8_t state) {
  if (led >= kMaxLeds) return;
  ledFadeState_[led] = state;
  work().ledLevels[led] = 255;
  work().ledColorIndex[led] = random().Below(192);
}

void PointerLightEngine::RunKindEffect(LightGenerator generator, uint8_t mode) {
  switch (generator) {
    case LightGenerator::Wave: EffectWave(); break;
    case LightGenerator::Flow: EffectFlow(mode); break;
    case LightGenerator::Fade: EffectFade(mode); break;
    default: break;
  }
}

void PointerLightEngine::EffectWave() {
  const bool multi = Info().MultiColor != 0;
  const bool headset = kind() == LightKind::Headset;
  const WaveWalk walk = multi ? (headset ? kHeadsetWheelWalk : kWheelWalk)
                              : (headset ? kHeadsetCurveWalk : kCurveWalk);
  LightWorkState& w = work();
  w.effectPhase = StepPhase(Info().Fx != 0, walk.limit, w.effectPhase, walk.phaseStep);
  uint8_t index = static_cast<uint8_t>((w.effectPhase + (walk.startAfterPhase ? 1 : 0)) % walk.limit);

  const WheelColor own{Info().Red, Info().Green, Info().Blue};
  auto paint = [&](size_t led) {
    if (led >= LedCount()) return;
    if (multi) {
      PaintLed(frame(), led, ColorWheel[index], Bright());
    } else {
      PaintLed(frame(), led, own, ScaleLevel(WaveCurve[index], Bright()));
    }
  };
  auto advance = [&] { index = static_cast<uint8_t>((index + walk.unitStep) % walk.limit); };

  if (kind() == LightKind::Mouse) {
    for (const auto& group : MouseLedGroups) {
      for (int8_t led : group) {
        if (led >= 0) paint(static_cast<size_t>(led));
      }
      advance();
    }
    return;
  }
  for (size_t led = 0; led < LedCount(); ++led) {
    paint(led);
    advance();
  }
}

WheelColor PointerLightEngine::RunningLightColor(size_t firstLed, bool atLeadingEnd, bool& skip) {
  skip = false;
  const LightInfo& info = Info();
  if (!info.MultiColor) return {info.Red, info.Green, info.Blue};
  LightWorkState& w = work();
  w.effectPhase = static_cast<uint8_t>(w.effectPhase + 12);
  if (!atLeadingEnd) return ColorWheel[WheelIndexAfter(w.effectPhase)];
  if (firstLed >= LedCount()) {
    skip = true;
    return {};
  }
  const LedColor shown = frame().GetColor(firstLed);
  return {shown.red, shown.green, shown.blue};
}

void PointerLightEngine::PaintLevel(size_t led, WheelColor color, uint8_t workLevel) {
  if (led < LedCount()) PaintLed(frame(), led, color, ScaleLevel(workLevel, Bright()));
}

void PointerLightEngine::EffectFlow(uint8_t mode) {
  LightWorkState& w = work();
  const bool dir = Info().Fx != 0;
  w.effectPhase = StepPhase(dir, 192, w.effectPhase, 1);
  const size_t last = LedCount() > 0 ? LedCount() - 1 : 0;

  if (kind() == LightKind::Mouse) {
    RaiseBarColumns();
    RotateBars(dir);
    for (size_t g = 0; g < MouseLedGroups.size(); ++g) {
      DecayBarLevel(static_cast<uint8_t>(g), mode);
      const auto& group = MouseLedGroups[g];
      const bool leading = dir ? w.ledLevels[0] != 0 : w.ledLevels[6] != 0;
      const size_t first = group[0] >= 0 ? static_cast<size_t>(group[0]) : kMaxLeds;
      bool skip = false;
      const WheelColor color = RunningLightColor(first, leading, skip);
      if (skip) continue;
      for (int8_t led : group) {
        if (led >= 0) PaintLevel(static_cast<size_t>(led), color, w.ledLevels[g]);
      }
    }
    return;
  }

  if (runCounter_ > 1) {
    runCounter_ = 0;
    RaiseBarColumns();
    RotateBarPrefix(8, !dir);
  }
  ++runCounter_;
  for (size_t p = 0; p < PadLedPairs.size(); ++p) {
    DecayBarLevel(static_cast<uint8_t>(p), mode);
    const auto& pair = PadLedPairs[p];
    const bool leading = dir ? w.ledLevels[0] != 0 : w.ledLevels[last] != 0;
    bool skip = false;
    const WheelColor color = RunningLightColor(pair[0], leading, skip);
    if (skip) continue;
    for (uint8_t led : pair) PaintLevel(led, color, w.ledLevels[p]);
  }
}

void PointerLightEngine::EffectFade(uint8_t mode) {
  LightWorkState& w = work();
  if (kind() == LightKind::Mouse) {
    for (size_t led = 0; led < LedCount(); ++led) {
      uint8_t& level = w.ledLevels[led];
      if (ledFadeState_[led] == 1) {
        level = static_cast<uint8_t>(std::min(level + 15, 255));
        if (level == 255) ledFadeState_[led] = 2;
      } else if (ledFadeState_[led] == 2) {
        level = static_cast<uint8_t>(level > 15 ? level - 15 : 0);
      }
      PaintLevel(led, ModeColor(w.ledColorIndex[led]), level);
    }
    return;
  }

  const bool dir = Info().Fx != 0;
  w.effectPhase = StepPhase(dir, 192, w.effectPhase, 1);
  if (runCounter_ > 1) {
    runCounter_ = 0;
    RaiseBarColumns();
    RotateBarPrefix(23, dir);
  }
  ++runCounter_;
  const size_t last = LedCount() > 0 ? LedCount() - 1 : 0;
  for (size_t led = 0; led < LedCount(); ++led) {
    DecayBarLevel(static_cast<uint8_t>(led), mode);
    const bool leading = dir ? w.ledLevels[0] != 0 : w.ledLevels[last] != 0;
    bool skip = false;
    const WheelColor color = RunningLightColor(led, leading, skip);
    if (!skip) PaintLevel(led, color, w.ledLevels[led]);
  }
}
