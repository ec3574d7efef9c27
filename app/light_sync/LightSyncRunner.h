#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "app/light_sync/LightSyncState.h"
#include "app/light_sync/LightSyncSteps.h"

class CQuillmarUSBDevice;
namespace platform {
class Event;
}

// The light-synchronisation thread's work: one counted tick per 15.625 ms
// of the current clock while some connected device is synchronised, a step
// of the shared effect when the tick count reaches the step threshold, and
// the packed colour written into every LED of every synchronised device.
// Idle, it waits up to a second at a time, or until a flag is raised.
class LightSyncRunner {
 public:
  using PageList = std::vector<CQuillmarUSBDevice*>;
  // The owner's per-kind lists and the lock its late page builds take.
  struct Lists {
    const PageList* mouse = nullptr;
    const PageList* keyboard = nullptr;
    const PageList* mousePad = nullptr;
    const PageList* headset = nullptr;
    std::mutex* lock = nullptr;
  };
  static constexpr uint32_t kIdleWaitMs = 1000;

  LightSyncRunner(Lists lists, platform::Event& wake);

  // The thread body; returns within a tick of `stop` being set.
  void Run(platform::Event& stop);

  // Some page is connected and synchronised (mouse, keyboard, mouse pad,
  // headset, first hit wins).
  bool IsActive() const;
  // Runs the step of the state's mode (none above SAME_MODE_OFF) and pushes it.
  void RunStep(const LightSyncState& state, uint32_t nowMs);
  // Writes the colour to every LED of every synchronised page, connected or
  // not: mouse, mouse pad, headset, keyboard.
  void PushSyncColor(const SyncColor& color);

  LightSyncSteps& Steps() { return steps_; }

  // For tests and measurements: the deadline the thread waits until (0 while
  // it works or before it waits), its wakes and its steps.
  uint64_t WaitingUntil() const { return waitingUntil_.load(std::memory_order_acquire); }
  uint64_t WakeCount() const { return wakes_.load(std::memory_order_acquire); }
  uint64_t StepCount() const { return steps_run_.load(std::memory_order_acquire); }

 private:
  static constexpr size_t kMaxPages = 32;
  // The pages of the four lists in the given order, copied under the lock.
  size_t CopyPages(std::array<CQuillmarUSBDevice*, kMaxPages>& out,
                   std::initializer_list<const PageList*> order) const;
  int Wait(platform::Event& stop, uint64_t deadlineMs);

  Lists lists_;
  platform::Event& wake_;
  LightSyncSteps steps_;
  std::atomic<uint64_t> waitingUntil_{0};
  std::atomic<uint64_t> wakes_{0};
  std::atomic<uint64_t> steps_run_{0};
};
