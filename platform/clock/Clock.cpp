#include "platform/clock/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

class SteadyClock final : public Clock {
 public:
  uint64_t NowMs() const override {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

SteadyClock g_steady;
std::atomic<Clock*> g_installed{nullptr};

}  // namespace

Clock& CurrentClock() {
  Clock* installed = g_installed.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : g_steady;
}

Clock* SetCurrentClock(Clock* clock) {
  Clock* previous = g_installed.exchange(clock, std::memory_order_acq_rel);
  return previous;
}

}  // namespace platform
