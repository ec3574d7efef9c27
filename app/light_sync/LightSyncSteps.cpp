#include "app/light_sync/LightSyncSteps.h"

#include "app/light_sync/LightSyncTables.h"
#include "storage/TextConversions.h"

namespace {

constexpr uint8_t kBreathWheelStep = 16;
constexpr uint8_t kFlashWheelStep = 14;

SyncColor WheelAt(uint8_t position, uint8_t brightness) {
  const WheelColor& c = ColorWheel[position];
  return {c.red, c.green, c.blue, brightness};
}

SyncColor Fixed(const LightSyncState& state, uint8_t brightness) {
  return {state.red, state.green, state.blue, brightness};
}

}  // namespace

SyncColor StepSyncBreathing(LightSyncSteps& steps, const LightSyncState& state) {
  steps.breathPhase = StepWrap(state.direction != 0, kSyncBreathLength, steps.breathPhase, 1);
  const uint8_t level = static_cast<uint8_t>(SyncBrightness(state.brightness) *
                                             BreathCurve[steps.breathPhase] / 256);
  if (state.multicolour == 0) return Fixed(state, level);
  if (steps.breathPhase <= 1)
    steps.breathWheel = StepWrap(true, kSyncWheelLength, steps.breathWheel, kBreathWheelStep);
  return WheelAt(steps.breathWheel, level);
}

SyncColor StepSyncStatic(const LightSyncState& state) {
  return Fixed(state, SyncBrightness(state.brightness));
}

SyncColor StepSyncFlash(LightSyncSteps& steps, const LightSyncState& state, uint32_t nowMs) {
  const uint32_t period = uint32_t{SyncThreshold(0, state.speed)} * kBlinkUnitMs;
  if (nowMs - steps.lastToggleMs >= period) {
    steps.flashOn = !steps.flashOn;
    steps.lastToggleMs = nowMs;
    const unsigned next = steps.flashWheel + kFlashWheelStep;
    steps.flashWheel = next >= kSyncWheelLength ? 0 : static_cast<uint8_t>(next);
  }
  if (!steps.flashOn) return StepSyncOff();
  const uint8_t level = SyncBrightness(state.brightness);
  return state.multicolour != 0 ? WheelAt(steps.flashWheel, level) : Fixed(state, level);
}

SyncColor StepSyncColorCycle(LightSyncSteps& steps, const LightSyncState& state) {
  steps.wheel = StepWrap(true, kSyncWheelLength, steps.wheel, 1);
  return WheelAt(steps.wheel, SyncBrightness(state.brightness));
}

SyncColor StepSyncOff() { return {}; }
