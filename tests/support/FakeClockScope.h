#pragma once

#include <cstdint>

#include "platform/clock/FakeClock.h"

namespace testsupport {

// Installs a fake clock for its lifetime. Advance steps the clock through
// every due timer and timed wait in order, then, on the UI thread, dispatches
// what became due, so a test sees the expiries at once.
class FakeClockScope {
 public:
  explicit FakeClockScope(uint64_t startMs = 1'000'000);
  ~FakeClockScope();
  FakeClockScope(const FakeClockScope&) = delete;
  FakeClockScope& operator=(const FakeClockScope&) = delete;

  void Advance(uint64_t ms);
  // Only moves the clock; queued expiries wait for the next dispatch.
  void AdvanceWithoutDispatch(uint64_t ms) { clock_.Advance(ms); }
  uint64_t NowMs() const { return clock_.NowMs(); }
  platform::FakeClock& clock() { return clock_; }

 private:
  platform::FakeClock clock_;
  platform::Clock* previous_;
};

}  // namespace testsupport
