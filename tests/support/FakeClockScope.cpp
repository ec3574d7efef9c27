#include "tests/support/FakeClockScope.h"

#include "platform/message/MessageLoop.h"

namespace testsupport {

FakeClockScope::FakeClockScope(uint64_t startMs)
    : clock_(startMs), previous_(platform::SetCurrentClock(&clock_)) {}

FakeClockScope::~FakeClockScope() { platform::SetCurrentClock(previous_); }

void FakeClockScope::Advance(uint64_t ms) {
  const uint64_t target = clock_.NowMs() + ms;
  bool reached = false;
  while (!reached) {
    reached = clock_.StepToward(target);
    platform::ProcessPendingMessages();
  }
}

}  // namespace testsupport
