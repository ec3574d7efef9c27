#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>

#include "platform/files/UniqueFd.h"

namespace platform {

inline constexpr uint32_t kInfinite = 0xFFFFFFFF;
inline constexpr int kWaitTimeout = -1;

// A manual- or auto-reset event over an eventfd: its descriptor is readable
// exactly while the event is set, so code that waits on a device, a socket or
// a stream can poll on it beside its own descriptor and wake on a stop.
//
// Timed waits take their deadline from the current clock; under a clock that
// tests step by hand they return when the clock passes the deadline.
class Event {
 public:
  explicit Event(bool manualReset, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;

  // True when the event was set within the time (an auto-reset event is then
  // reset again); false on time-out.
  bool Wait(uint32_t timeoutMs = kInfinite);

  // Waits for the first of the events; returns its index (resetting it when
  // auto-reset) or kWaitTimeout.
  static int WaitAny(std::initializer_list<Event*> events, uint32_t timeoutMs = kInfinite);
  static int WaitAny(Event* const* events, size_t count, uint32_t timeoutMs);
  // The same until an absolute time on the current clock (kNeverMs: no limit).
  static int WaitAnyUntil(Event* const* events, size_t count, uint64_t deadlineMs);

  // Readable while set. Pollers must not read from it; they call Wait or
  // IsSet (an auto-reset event is consumed only through Wait).
  int fd() const { return fd_.get(); }

 private:
  // Takes the event if set (auto-reset: resets it). Returns whether it was set.
  bool TryTake();
  // Takes the first set event of the list; its index or kWaitTimeout.
  static int TakeFirst(Event* const* events, size_t count);

  const bool manualReset_;
  const UniqueFd fd_;
  mutable std::mutex mutex_;
  bool set_ = false;
};

}  // namespace platform
