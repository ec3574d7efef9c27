#pragma once

#include <cstdint>

namespace platform {

// Steady milliseconds. Every due time and timed wait of the program reads the
// current clock, so tests can swap in a clock they step by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowMs() const = 0;
};

// The clock in use: the steady system clock unless a test installed another.
Clock& CurrentClock();

// Installs a clock (nullptr: back to the system clock) and returns the previous one.
Clock* SetCurrentClock(Clock* clock);

// The 32-bit wrapping millisecond count of the current clock.
inline uint32_t GetTickCount() { return static_cast<uint32_t>(CurrentClock().NowMs()); }

}  // namespace platform
