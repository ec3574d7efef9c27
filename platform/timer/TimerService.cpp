#include "platform/timer/TimerService.h"

#include <algorithm>

#include "platform/message/Dispatcher.h"
#include "platform/message/WindowMessages.h"

namespace platform::detail {
namespace {

constexpr UINT kMinimumPeriodMs = 10;

}  // namespace

TimerService& TimerService::Instance() {
  static TimerService* service = new TimerService();  // lives to process exit
  return *service;
}

void TimerService::Set(OwnerKind kind, const void* owner, UINT_PTR id, UINT elapseMs,
                       ControlTimerCallback onExpiry) {
  const uint64_t period = std::max(elapseMs, kMinimumPeriodMs);
  const uint64_t due = CurrentClock().NowMs() + period;
  {
    std::lock_guard lock(mutex_);
    Timer& timer = timers_[Key{kind, owner, id}];
    timer.periodMs = period;
    timer.dueMs = due;
    timer.generation = ++nextGeneration_;  // drops an expiry of the old period still queued
    timer.pending = false;
    timer.onExpiry = std::move(onExpiry);
  }
  FollowClock(due);
}

bool TimerService::Kill(OwnerKind kind, const void* owner, UINT_PTR id) {
  std::lock_guard lock(mutex_);
  return timers_.erase(Key{kind, owner, id}) != 0;
}

void TimerService::KillAll(OwnerKind kind, const void* owner) {
  std::lock_guard lock(mutex_);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (std::get<0>(it->first) == kind && std::get<1>(it->first) == owner) {
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

// Never called with mutex_ held: the stepped clock calls into this table under
// its own lock, so taking the clock's lock here under ours could deadlock.
void TimerService::FollowClock(uint64_t newDueMs) {
  Clock& clock = CurrentClock();
  if (clock.IsStepped()) {
    Clock* previous = observed_.exchange(&clock, std::memory_order_acq_rel);
    if (previous != &clock) {
      if (previous != nullptr) previous->RemoveObserver(this);
      clock.AddObserver(this);
    }
  } else {
    RearmRealTimer(newDueMs);
  }
}

uint64_t TimerService::EarliestDue() {
  std::lock_guard lock(mutex_);
  uint64_t earliest = kNeverMs;
  for (auto& [key, timer] : timers_) earliest = std::min(earliest, timer.dueMs);
  return earliest;
}

uint64_t TimerService::NextDueMs() const {
  std::lock_guard lock(mutex_);
  uint64_t earliest = kNeverMs;
  for (auto& [key, timer] : timers_) earliest = std::min(earliest, timer.dueMs);
  return earliest;
}

void TimerService::FireDue(uint64_t nowMs, uint64_t slackMs) {
  struct Expiry {
    uint64_t dueMs;
    Key key;
    uint64_t generation;
  };
  std::vector<Expiry> expired;
  {
    std::lock_guard lock(mutex_);
    for (auto& [key, timer] : timers_) {
      if (timer.dueMs > nowMs + slackMs) continue;
      if (!timer.pending) {
        timer.pending = true;
        expired.push_back(Expiry{timer.dueMs, key, timer.generation});
      }
      // Missed periods fold into the one expiry; the period keeps its phase.
      const uint64_t missed = (nowMs + slackMs - timer.dueMs) / timer.periodMs + 1;
      timer.dueMs += missed * timer.periodMs;
    }
  }
  std::stable_sort(expired.begin(), expired.end(),
                   [](const Expiry& a, const Expiry& b) { return a.dueMs < b.dueMs; });
  for (const Expiry& expiry : expired) {
    Dispatcher::Instance().PostTask(
        [this, key = expiry.key, generation = expiry.generation] { Deliver(key, generation); });
  }
}

void TimerService::Deliver(const Key& key, uint64_t generation) {
  ControlTimerCallback onExpiry;
  {
    std::lock_guard lock(mutex_);
    auto found = timers_.find(key);
    if (found == timers_.end() || found->second.generation != generation) return;
    found->second.pending = false;
    onExpiry = found->second.onExpiry;
  }
  const auto [kind, owner, id] = key;
  if (kind == OwnerKind::kWindow) {
    HWND hwnd = static_cast<HWND>(const_cast<void*>(owner));
    if (!Dispatcher::Instance().IsAlive(hwnd)) {
      Kill(kind, owner, id);
      return;
    }
    Dispatcher::Instance().Call(hwnd, WM_TIMER, id, 0);
  } else if (onExpiry) {
    onExpiry(id);
  }
}

void KillWindowTimers(HWND hwnd) {
  TimerService::Instance().KillAll(TimerService::OwnerKind::kWindow, hwnd);
}

}  // namespace platform::detail

using platform::detail::TimerService;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
  if (timerProc != nullptr || !IsWindow(hwnd)) return 0;
  TimerService::Instance().Set(TimerService::OwnerKind::kWindow, hwnd, id, elapseMs, {});
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  return TimerService::Instance().Kill(TimerService::OwnerKind::kWindow, hwnd, id) ? 1 : 0;
}

namespace platform {

bool SetControlTimer(const void* owner, UINT_PTR id, UINT elapseMs, ControlTimerCallback onExpiry) {
  if (owner == nullptr || !onExpiry) return false;
  TimerService::Instance().Set(TimerService::OwnerKind::kControl, owner, id, elapseMs,
                               std::move(onExpiry));
  return true;
}

bool KillControlTimer(const void* owner, UINT_PTR id) {
  return TimerService::Instance().Kill(TimerService::OwnerKind::kControl, owner, id);
}

void KillControlTimers(const void* owner) {
  TimerService::Instance().KillAll(TimerService::OwnerKind::kControl, owner);
}

}  // namespace platform
