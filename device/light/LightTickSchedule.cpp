#include "device/light/LightTickSchedule.h"

LightTickSchedule::LightTickSchedule(uint64_t startMs, uint32_t ticksPerPass)
    : startMs_(startMs), periodMicros_(uint64_t{kLightTickMicros} * (ticksPerPass ? ticksPerPass : 1)) {}

uint64_t LightTickSchedule::DeadlineOf(uint64_t k) const {
  return startMs_ + (k * periodMicros_ + 999) / 1000;
}

void LightTickSchedule::OnWake(uint64_t nowMs) {
  if (nowMs < startMs_) return;
  uint64_t k = (nowMs - startMs_) * 1000 / periodMicros_;
  if (k < next_) k = next_;
  while (DeadlineOf(k) <= nowMs) ++k;
  next_ = k;
}

uint64_t LightTickSchedule::NextDeadline(uint32_t batch) const {
  if (batch <= 1) return NextDeadline();
  return DeadlineOf((next_ + batch - 1) / batch * batch);
}

uint32_t LightTickSchedule::DueCount(uint64_t nowMs, uint32_t batch) const {
  uint32_t due = 0;
  while (due < batch && DeadlineOf(next_ + due) <= nowMs) ++due;
  return due;
}
