#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/timer/Timers.h"

// Inside the platform layer only: the one table of timers. Due times come
// from the current clock. Under the system clock the UI thread arms one Qt
// timer for the earliest due time; under a stepped clock the clock tells the
// table when time moves. An expiry is queued to the UI thread like a posted
// message; at most one per timer waits there.

namespace platform::detail {

class TimerService final : public ClockObserver {
 public:
  enum class OwnerKind { kWindow, kControl };

  static TimerService& Instance();

  void Set(OwnerKind kind, const void* owner, UINT_PTR id, UINT elapseMs,
           ControlTimerCallback onExpiry);
  bool Kill(OwnerKind kind, const void* owner, UINT_PTR id);
  void KillAll(OwnerKind kind, const void* owner);

  // Queues an expiry for every timer due at `nowMs` (plus `slackMs`), in due order.
  void FireDue(uint64_t nowMs, uint64_t slackMs = 0);
  uint64_t EarliestDue();

  uint64_t NextDueMs() const override;
  void OnTimeChanged(uint64_t nowMs) override { FireDue(nowMs); }
  void OnClockGone() override { observed_.store(nullptr, std::memory_order_release); }

 private:
  using Key = std::tuple<OwnerKind, const void*, UINT_PTR>;
  struct Timer {
    uint64_t periodMs = 0;
    uint64_t dueMs = 0;
    uint64_t generation = 0;
    bool pending = false;
    ControlTimerCallback onExpiry;
  };

  TimerService() = default;
  void FollowClock(uint64_t newDueMs);
  void Deliver(const Key& key, uint64_t generation);

  mutable std::mutex mutex_;
  std::map<Key, Timer> timers_;
  uint64_t nextGeneration_ = 0;
  std::atomic<Clock*> observed_{nullptr};
};

void KillWindowTimers(HWND hwnd);

// Implemented by MessageLoop.cpp: (re)arms the UI thread's Qt timer for the
// earliest due time of the system clock; callable from any thread.
void RearmRealTimer(uint64_t dueMs);

}  // namespace platform::detail
