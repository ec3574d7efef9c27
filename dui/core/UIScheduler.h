#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "dui/core/UIDefs.h"

namespace DuiLib {

// Where the skin engine runs deferred work: tasks posted from any thread run on
// the UI thread in posting order, and periodic timers tick there.
class IUIScheduler {
 public:
  using TimerHandle = uint64_t;
  virtual ~IUIScheduler() = default;
  virtual bool IsUIThread() const = 0;
  // Any thread.
  virtual void Post(std::function<void()> task) = 0;
  // UI thread. Periodic until stopped; the first tick comes one period later.
  virtual TimerHandle StartTimer(uint32_t elapseMs, std::function<void()> tick) = 0;
  virtual void StopTimer(TimerHandle handle) = 0;
};

// The scheduler in use: unless one is installed, the platform one, made on
// first use (which must be on the UI thread).
IUIScheduler& CurrentUIScheduler();
// Installs a scheduler (nullptr: back to the platform one); returns the previous.
IUIScheduler* SetUIScheduler(IUIScheduler* scheduler);

// Rides on the platform message loop: tasks wake a message-only window, timers
// are the platform's control timers on the current clock.
class CPlatformScheduler : public IUIScheduler {
 public:
  CPlatformScheduler();  // UI thread
  ~CPlatformScheduler() override;
  bool IsUIThread() const override;
  void Post(std::function<void()> task) override;
  TimerHandle StartTimer(uint32_t elapseMs, std::function<void()> tick) override;
  void StopTimer(TimerHandle handle) override;
  // Kills its timers and destroys its wake-up window; tasks posted later never
  // run. UI thread, while the application object exists.
  void Release();

 private:
  void RunTasks();

  std::thread::id uiThread_;
  std::atomic<HWND> wakeWindow_{nullptr};
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool wakePosted_ = false;
  TimerHandle nextTimer_ = 1;
};

}  // namespace DuiLib
