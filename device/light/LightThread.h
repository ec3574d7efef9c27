#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"

class CHidTransport;
class LightEngine;

// The light thread of one device: one engine pass per tick while the
// transport is open and the shell's light synchronisation is off; otherwise
// it sleeps on the transport's wake event. Sleeps on the injectable clock and
// stops on its stop event, never by termination.
class LightThread {
 public:
  LightThread(LightEngine& engine, CHidTransport& transport);
  ~LightThread();
  LightThread(const LightThread&) = delete;
  LightThread& operator=(const LightThread&) = delete;

  // Called on the light thread after every pass, with the frame whole (a
  // device that streams its frames hands them to its writer here). Set it
  // while the thread is stopped.
  void SetPassDone(std::function<void()> done) { passDone_ = std::move(done); }

  // Stops a running thread first.
  void StartLightThread();
  void StopLightThread();
  bool IsRunning() const { return thread_.IsRunning(); }

  // What the thread is doing, for tests and measurements: the deadline it
  // sleeps until (platform::kNeverMs while idle without one), or 0 while it
  // works or has not started waiting.
  uint64_t WaitingUntil() const { return waitingUntil_.load(std::memory_order_acquire); }
  uint64_t PassCount() const { return passes_.load(std::memory_order_relaxed); }
  uint64_t WakeCount() const { return wakes_.load(std::memory_order_relaxed); }

 private:
  void LightThreadProc(platform::Event& stop);
  bool CanDraw() const;
  // Waits for stop, wake or the deadline; returns the wait result.
  int Sleep(platform::Event& stop, uint64_t deadlineMs);

  LightEngine& engine_;
  CHidTransport& transport_;
  std::function<void()> passDone_;
  std::unique_ptr<platform::Event> stopEvent_;
  platform::WorkerThread thread_;
  std::atomic<uint64_t> waitingUntil_{0};
  std::atomic<uint64_t> passes_{0};
  std::atomic<uint64_t> wakes_{0};
};
