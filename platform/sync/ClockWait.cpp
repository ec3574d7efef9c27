#include "platform/sync/ClockWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <optional>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/UniqueFd.h"
#include "platform/sync/Event.h"

namespace platform::detail {
namespace {

// Wakes one timed wait when a stepped clock reaches its deadline (or goes away).
class DeadlineWaker final : public ClockObserver {
 public:
  DeadlineWaker(Clock& clock, uint64_t deadlineMs)
      : clock_(clock), deadlineMs_(deadlineMs), fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    clock_.AddObserver(this);
  }
  ~DeadlineWaker() override {
    if (!gone_.load(std::memory_order_acquire)) clock_.RemoveObserver(this);
  }
  uint64_t NextDueMs() const override { return deadlineMs_; }
  void OnTimeChanged(uint64_t nowMs) override {
    if (nowMs >= deadlineMs_) Signal();
  }
  void OnClockGone() override {
    gone_.store(true, std::memory_order_release);
    Signal();
  }
  bool gone() const { return gone_.load(std::memory_order_acquire); }
  int fd() const { return fd_.get(); }
  void Drain() {
    uint64_t value;
    [[maybe_unused]] ssize_t n = read(fd_.get(), &value, sizeof value);
  }

 private:
  void Signal() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(fd_.get(), &one, sizeof one);
  }
  Clock& clock_;
  const uint64_t deadlineMs_;
  const UniqueFd fd_;
  std::atomic<bool> gone_{false};
};

}  // namespace

int WaitOnDescriptors(const int* fds, size_t count, uint32_t timeoutMs,
                      const std::function<int()>& ready) {
  if (timeoutMs == 0) {
    const int index = ready();
    return index >= 0 ? index : kWaitTimeout;
  }
  // The deadline wait looks at `ready` first itself.
  const uint64_t deadline =
      timeoutMs == kInfinite ? kNeverMs : CurrentClock().NowMs() + timeoutMs;
  return WaitOnDescriptorsUntil(fds, count, deadline, ready);
}

int WaitOnDescriptorsUntil(const int* fds, size_t count, uint64_t deadline,
                           const std::function<int()>& ready) {
  int index = ready();
  if (index >= 0) return index;

  Clock& clock = CurrentClock();
  const bool infinite = deadline == kNeverMs;
  if (!infinite && clock.NowMs() >= deadline) return kWaitTimeout;
  std::optional<DeadlineWaker> waker;
  if (!infinite && clock.IsStepped()) waker.emplace(clock, deadline);

  std::vector<pollfd> polled;
  for (size_t i = 0; i < count; ++i) polled.push_back(pollfd{fds[i], POLLIN, 0});
  if (waker) polled.push_back(pollfd{waker->fd(), POLLIN, 0});

  for (;;) {
    int pollTimeout = -1;
    if (!infinite) {
      if (waker && waker->gone()) return kWaitTimeout;
      const uint64_t now = clock.NowMs();
      if (now >= deadline) return kWaitTimeout;
      if (!waker) pollTimeout = static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX));
    }
    const int result = poll(polled.data(), polled.size(), pollTimeout);
    if (result < 0 && errno != EINTR) return kWaitTimeout;
    if (waker) waker->Drain();
    index = ready();
    if (index >= 0) return index;
  }
}

}  // namespace platform::detail
