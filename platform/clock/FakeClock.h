#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/clock/Clock.h"

namespace platform {

// A clock that moves only when told. Advance walks through every due time its
// observers (timers, timed waits) report, in order, so each fires at its own
// time; timed waits on other threads wake as the clock passes their deadline.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint64_t startMs = 1'000'000);
  // Uninstalls itself when current, and tells remaining observers.
  ~FakeClock() override;

  uint64_t NowMs() const override { return now_.load(std::memory_order_acquire); }
  bool IsStepped() const override { return true; }
  void AddObserver(ClockObserver* observer) override;
  void RemoveObserver(ClockObserver* observer) override;

  void Advance(uint64_t ms);
  // How many observers (timers, timed waits) follow the clock now.
  size_t ObserverCount();
  // One step of Advance: moves to the earliest due time before the target (or
  // to the target) and tells the observers. Returns true once at the target.
  bool StepToward(uint64_t targetMs);

 private:
  std::atomic<uint64_t> now_;
  // Held while observers are told, so an observer never goes away mid-call.
  std::mutex mutex_;
  std::vector<ClockObserver*> observers_;
};

}  // namespace platform
