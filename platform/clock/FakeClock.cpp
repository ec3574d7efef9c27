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

size_t FakeClock::ObserverCount() {
  std::lock_guard lock(mutex_);
  return observers_.size();
}

void FakeClock::Advance(uint64_t ms) {
  const uint64_t target = NowMs() + ms;
  while (!StepToward(target)) {
  }
}

bool FakeClock::StepToward(uint64_t targetMs) {
  std::lock_guard lock(mutex_);
  const uint64_t now = NowMs();
  uint64_t next = std::max(now, targetMs);
  for (ClockObserver* observer : observers_) {
    const uint64_t due = observer->NextDueMs();
    if (due > now) next = std::min(next, due);
  }
  now_.store(next, std::memory_order_release);
  for (ClockObserver* observer : observers_) observer->OnTimeChanged(next);
  return next >= targetMs;
}

}  // namespace platform
