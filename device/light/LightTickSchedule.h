#pragma once

#include <cstdint>

// One light tick: the pace the effect speeds were tuned to (64 per second).
inline constexpr uint32_t kLightTickMicros = 15625;
inline constexpr double kLightTick = kLightTickMicros / 1000.0;  // ms
// Mouse pad and headset draw on every second tick, as their designed loop
// (a 1 ms wait and a 1 ms sleep, each rounded up to the system tick) did.
inline constexpr uint32_t kPadHeadsetTicksPerPass = 2;

// Deadlines of a light thread, counted from its start so they never drift.
// A late wake skips the deadlines it missed instead of catching up.
class LightTickSchedule {
 public:
  LightTickSchedule(uint64_t startMs, uint32_t ticksPerPass);

  uint64_t NextDeadline() const { return DeadlineOf(next_); }
  // The first deadline from the next one on whose tick is a multiple of
  // `batch`: a thread that runs `batch` passes a wake sleeps until then.
  uint64_t NextDeadline(uint32_t batch) const;
  // How many deadlines from the next one on have passed at `nowMs`, at most
  // `batch`.
  uint32_t DueCount(uint64_t nowMs, uint32_t batch) const;
  // Moves the next deadline to the first one after `nowMs`.
  void OnWake(uint64_t nowMs);

 private:
  // Deadline k, in whole milliseconds rounded up.
  uint64_t DeadlineOf(uint64_t k) const;

  uint64_t startMs_;
  uint64_t periodMicros_;
  uint64_t next_ = 1;
};
