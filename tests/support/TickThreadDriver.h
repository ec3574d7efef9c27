#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "tests/support/FakeClockScope.h"

namespace testsupport {

// Steps a ticking worker (a light thread, the light synchronisation) through
// its deadlines on the fake clock: each step moves the clock to the deadline
// the thread sleeps until, then waits until the thread has worked and sleeps
// again. Thread: anything with WaitingUntil() (the deadline it sleeps until,
// platform::kNeverMs without one, 0 while it works) and WakeCount().
template <typename Thread>
class TickThreadDriver {
 public:
  TickThreadDriver(Thread& thread, FakeClockScope& clock)
      : thread_(thread), clock_(clock) {}

  // Waits (real time, bounded) until the thread sleeps past the current time;
  // the deadline it sleeps until, 0 when it did not settle.
  uint64_t SettledUntil() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
      const uint64_t until = thread_.WaitingUntil();
      if (until != 0 && until > clock_.NowMs()) return until;
      std::this_thread::yield();
    }
    ADD_FAILURE() << "thread did not settle";
    return 0;
  }
  bool Settle() { return SettledUntil() != 0; }

  bool Idle() { return Settle() && thread_.WaitingUntil() == platform::kNeverMs; }

  // Runs `change` (which wakes the thread) and waits until the thread has
  // woken from the wait it was in and sleeps again.
  template <typename Change>
  bool AfterWake(Change change) {
    if (!Settle()) return false;
    const uint64_t wakes = thread_.WakeCount();
    change();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (thread_.WakeCount() == wakes) {
      if (std::chrono::steady_clock::now() > giveUp) {
        ADD_FAILURE() << "thread did not wake";
        return false;
      }
      std::this_thread::yield();
    }
    return Settle();
  }

  // One deadline of the thread; an idle thread sees only the time pass.
  // The deadline is the one seen settled: read again, it may be 0 while a
  // wake that runs no pass (a pending wake event) passes through.
  void Step(uint64_t idleStepMs = 16) {
    const uint64_t until = SettledUntil();
    if (until == 0) return;
    const uint64_t now = clock_.NowMs();
    clock_.AdvanceWithoutDispatch(until == platform::kNeverMs ? idleStepMs : until - now);
    Settle();
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }

 private:
  Thread& thread_;
  FakeClockScope& clock_;
};

}  // namespace testsupport
