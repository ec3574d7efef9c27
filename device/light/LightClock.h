#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"

class LightThread;

// One thread runs the light passes of every device on a common grid of light
// ticks, so four devices wake the process once per tick instead of four
// times. Each member keeps its own schedule (its tick as a multiple of the
// grid) and its transport's wake event. The thread runs while it has members.
class LightClock {
 public:
  static LightClock& Shared();

  LightClock() = default;
  ~LightClock();
  LightClock(const LightClock&) = delete;
  LightClock& operator=(const LightClock&) = delete;

  void Join(LightThread& member);
  // Returns once no pass of the member runs or will run.
  void Leave(LightThread& member);
  bool IsMember(const LightThread& member);

 private:
  void Run(platform::Event& stop);

  // Serialises joins and leaves, so the thread's start and stop never cross.
  std::mutex lifecycle_;
  // Held by the thread around each round of passes and by joins and leaves.
  std::mutex lock_;
  std::vector<LightThread*> members_;
  // Counts the thread's rounds: a leaving member waits for the next one, so
  // the thread no longer waits on that member's wake event.
  uint64_t round_ = 0;
  std::condition_variable roundDone_;
  uint64_t gridStartMs_ = 0;
  platform::Event changed_{false};
  std::unique_ptr<platform::Event> stop_;
  platform::WorkerThread thread_;
};
