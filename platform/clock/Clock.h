#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint64_t kNeverMs = UINT64_MAX;

// Told by a clock that tests step by hand whenever its time moves.
class ClockObserver {
 public:
  virtual ~ClockObserver() = default;
  // The earliest time the observer wants to be told about, or kNeverMs; the
  // stepped clock stops at each such time on its way.
  virtual uint64_t NextDueMs() const = 0;
  // Called on the stepping thread with the clock's new time.
  virtual void OnTimeChanged(uint64_t nowMs) = 0;
  // The clock is going away; forget it.
  virtual void OnClockGone() {}
};

// Steady milliseconds. Every due time and timed wait of the program reads the
// current clock, so tests can swap in a clock they step by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowMs() const = 0;

  // Stepped clocks move only by hand; timers and timed waits then follow
  // their observer calls instead of sleeping. The system clock is not stepped
  // and keeps no observers.
  virtual bool IsStepped() const { return false; }
  virtual void AddObserver(ClockObserver*) {}
  virtual void RemoveObserver(ClockObserver*) {}
};

// The clock in use: the steady system clock unless a test installed another.
Clock& CurrentClock();

// Installs a clock (nullptr: back to the system clock) and returns the previous one.
Clock* SetCurrentClock(Clock* clock);

// The 32-bit wrapping millisecond count of the current clock.
inline uint32_t GetTickCount() { return static_cast<uint32_t>(CurrentClock().NowMs()); }

}  // namespace platform
