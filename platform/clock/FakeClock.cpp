#include "platform/clock/FakeClock.h"

#include <algorithm>

namespace platform {

FakeClock::FakeClock(uint64_t startMs) : now_(startMs) {}

FakeClock::~FakeClock() {
  if (&CurrentClock() == this) SetCurrentClock(nullptr);
  std::lock_guard lock(mutex_);
  for (ClockObserver* observer : observers_) observer->OnClockGone();
  observers_.clear();
}

void FakeClock::AddObserver(ClockObserver* observer) {
  std::lock_guard lock(mutex_);
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void FakeClock::RemoveObserver(ClockObserver* observer) {
  std::lock_guard lock(mutex_);
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void FakeClock::Advance(uint64_t ms) {
  std::lock_guard lock(mutex_);
  const uint64_t target = NowMs() + ms;
  for (;;) {
    uint64_t next = target;
    for (ClockObserver* observer : observers_) {
      const uint64_t due = observer->NextDueMs();
      if (due > NowMs()) next = std::min(next, due);
    }
    now_.store(next, std::memory_order_release);
    // Observers may add due times while told; copy so the walk stays valid.
    std::vector<ClockObserver*> told = observers_;
    for (ClockObserver* observer : told) observer->OnTimeChanged(next);
    if (next >= target) break;
  }
}

}  // namespace platform
