#pragma once

#include <memory>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "app/light_sync/LightSyncRunner.h"
#include "device/CHidTransport.h"
#include "device/CQuillmarUSBDevice.h"
#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TickThreadDriver.h"

namespace lightsynctest {

struct LedWrite {
  std::string page;
  int led;
  uint32_t color;
  bool operator==(const LedWrite&) const = default;
};

// Every SetLedColor of the pages that share it, in order, from any thread.
class WriteLog {
 public:
  void Add(LedWrite write) {
    std::lock_guard lock(mutex_);
    writes_.push_back(std::move(write));
  }
  std::vector<LedWrite> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(writes_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<LedWrite> writes_;
};

// A device page whose LED writes are recorded.
class RecordingPage : public CQuillmarUSBDevice {
 public:
  RecordingPage(std::string name, int leds, WriteLog& log) : name_(std::move(name)), log_(log) {
    SetLedCount(leds);
  }
  void SetLedColor(int index, uint32_t color) override {
    log_.Add({name_, index, color});
    CQuillmarUSBDevice::SetLedColor(index, color);
  }
  void LightFrameWritten() override { framesWritten.fetch_add(1); }
  std::atomic<int> framesWritten{0};
  // Connected and synchronised as the shell and the same-effect action set them.
  RecordingPage& Join(bool connected = true) {
    commandTransport.SetOpen(connected ? 1 : 0);
    commandTransport.SetLightSyncFlag(1);
    return *this;
  }

 private:
  std::string name_;
  WriteLog& log_;
};

// The runner over four lists, on its own thread, on the fake clock.
struct SyncFixture {
  SyncFixture() { SetLightSyncState({}); }
  ~SyncFixture() { Stop(); SetLightSyncState({}); }

  RecordingPage& Add(LightSyncRunner::PageList& list, const std::string& name, int leds) {
    pages.push_back(std::make_unique<RecordingPage>(name, leds, log));
    std::lock_guard lock(listsLock);
    list.push_back(pages.back().get());
    return *pages.back();
  }
  void Start() {
    CHidTransport::LightSyncRaised().Reset();  // raised by the set-up's joins
    stop = std::make_unique<platform::Event>(true);
    thread.Start("light-sync", [this] { runner.Run(*stop); }, stop.get());
    driver.Settle();
  }
  void Stop() {
    if (!stop) return;
    stop->Set();
    thread.JoinFor(5000);
    stop.reset();
  }
  // Steps the clock through `count` of the thread's deadlines.
  void Ticks(int count) { driver.Steps(count); }

  testsupport::FakeClockScope clock;
  WriteLog log;
  std::mutex listsLock;
  LightSyncRunner::PageList mice, keyboards, pads, headsets;
  LightSyncRunner runner{{&mice, &keyboards, &pads, &headsets, &listsLock},
                         CHidTransport::LightSyncRaised()};
  testsupport::TickThreadDriver<LightSyncRunner> driver{runner, clock};
  std::vector<std::unique_ptr<RecordingPage>> pages;
  std::unique_ptr<platform::Event> stop;
  platform::WorkerThread thread;
};

}  // namespace lightsynctest
