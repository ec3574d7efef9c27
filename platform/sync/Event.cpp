#include "platform/sync/Event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

#include "platform/sync/ClockWait.h"

namespace platform {

Event::Event(bool manualReset, bool initiallySet)
    : manualReset_(manualReset), fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (initiallySet) Set();
}

Event::~Event() = default;

// The descriptor's counter is 1 exactly while set_ is true; both change under
// mutex_, so pollers and waiters see the same state.
void Event::Set() {
  std::lock_guard lock(mutex_);
  if (set_) return;
  set_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(fd_.get(), &one, sizeof one);
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  if (!set_) return;
  set_ = false;
  uint64_t value;
  [[maybe_unused]] ssize_t n = read(fd_.get(), &value, sizeof value);
}

bool Event::IsSet() const {
  std::lock_guard lock(mutex_);
  return set_;
}

bool Event::TryTake() {
  std::lock_guard lock(mutex_);
  if (!set_) return false;
  if (!manualReset_) {
    set_ = false;
    uint64_t value;
    [[maybe_unused]] ssize_t n = read(fd_.get(), &value, sizeof value);
  }
  return true;
}

bool Event::Wait(uint32_t timeoutMs) { return WaitAny({this}, timeoutMs) == 0; }

int Event::WaitAny(std::initializer_list<Event*> events, uint32_t timeoutMs) {
  return WaitAny(events.begin(), events.size(), timeoutMs);
}

namespace {

std::vector<int> DescriptorsOf(Event* const* events, size_t count) {
  std::vector<int> fds;
  fds.reserve(count);
  for (size_t i = 0; i < count; ++i) fds.push_back(events[i]->fd());
  return fds;
}

}  // namespace

int Event::TakeFirst(Event* const* events, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (events[i]->TryTake()) return static_cast<int>(i);
  }
  return kWaitTimeout;
}

int Event::WaitAny(Event* const* events, size_t count, uint32_t timeoutMs) {
  const std::vector<int> fds = DescriptorsOf(events, count);
  return detail::WaitOnDescriptors(fds.data(), fds.size(), timeoutMs,
                                   [&] { return TakeFirst(events, count); });
}

int Event::WaitAnyUntil(Event* const* events, size_t count, uint64_t deadlineMs) {
  const std::vector<int> fds = DescriptorsOf(events, count);
  return detail::WaitOnDescriptorsUntil(fds.data(), fds.size(), deadlineMs,
                                        [&] { return TakeFirst(events, count); });
}

}  // namespace platform
