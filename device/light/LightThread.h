#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "device/light/LightTickSchedule.h"

class CHidTransport;
class LightClock;
class LightEngine;

// The light passes of one device, run by the shared light clock: one engine
// pass per tick of the device's schedule while the transport is open, the
// shell's light synchronisation is off and someone uses the frame (its pass
// hook, or a page that asked for frames); otherwise the device costs the
// clock no wake-up until its transport's wake event is set.
class LightThread {
 public:
  LightThread(LightEngine& engine, CHidTransport& transport);
  ~LightThread();
  LightThread(const LightThread&) = delete;
  LightThread& operator=(const LightThread&) = delete;

  // Called on the clock's thread after every pass, with the frame whole (a
  // device that streams its frames hands them to its writer here). Set it
  // while stopped.
  void SetPassDone(std::function<void()> done) { passDone_ = std::move(done); }

  // Who takes the frames: nobody, only a page on screen, or a stream to the
  // device that takes every one. A device with a pass hook always draws
  // every pass.
  enum class FrameUse : uint8_t { kNobody, kScreen, kStream };
  // Any thread; wakes the clock.
  void SetFrameUse(FrameUse use);
  // Passes run a wake-up: a page on screen shows one frame every preview
  // frame (about 30 a second), so while only it takes the frames the passes
  // of two ticks run together on the mouse pad's and headset's wake-ups;
  // every tick's frame when anything else takes them.
  uint32_t PassesPerWake() const;

  // Joins the clock on a new schedule (leaving it first).
  void StartLightThread();
  // Returns once no pass of this device runs or will run.
  void StopLightThread();
  bool IsRunning() const { return running_.load(); }

  // What the clock does for this device, for tests and measurements: the
  // deadline it sleeps until for it (platform::kNeverMs while the device
  // does not draw), or 0 while it works or has not started waiting.
  uint64_t WaitingUntil() const { return waitingUntil_.load(std::memory_order_acquire); }
  uint64_t PassCount() const { return passes_.load(std::memory_order_relaxed); }
  uint64_t WakeCount() const { return wakes_.load(std::memory_order_relaxed); }

 private:
  friend class LightClock;
  bool CanDraw() const;

  LightEngine& engine_;
  CHidTransport& transport_;
  LightClock& clock_;
  const uint32_t ticksPerPass_;
  std::function<void()> passDone_;
  LightTickSchedule schedule_{0, 1};  // under the clock's lock
  std::atomic<bool> running_{false};
  std::atomic<FrameUse> frameUse_{FrameUse::kStream};
  std::atomic<uint64_t> waitingUntil_{0};
  std::atomic<uint64_t> passes_{0};
  std::atomic<uint64_t> wakes_{0};
};
