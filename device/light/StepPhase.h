#pragma once

#include <cstdint>

// The next phase of a cyclic effect in byte arithmetic. Forward: past the
// limit wraps to 0. Backward: below 0 wraps to the top of the cycle.
constexpr uint8_t StepPhase(bool forward, uint8_t limit, uint8_t value, uint8_t step) {
  if (forward) {
    const uint8_t next = static_cast<uint8_t>(value + step);
    return next >= limit ? 0 : next;
  }
  const uint8_t next = static_cast<uint8_t>(value - step);
  return next >= limit ? static_cast<uint8_t>(limit - step) : next;
}

static_assert(StepPhase(false, 96, 0, 3) == 93);
static_assert(StepPhase(true, 96, 93, 3) == 0);
