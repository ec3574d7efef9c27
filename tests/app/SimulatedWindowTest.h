#pragma once

// The program's main window over simulated devices, for tests with real pages,
// transports and firmware simulators: a fake tray and screen to show on, a fake
// clock, and a teardown that ends the window before the devices.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "AppTestSupport.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/RegisterDevicePages.h"
#include "device/tables/DeviceKindTable.h"
#include "sim/SimulatedDevices.h"

namespace apptest {

// Serves the UI thread until `done` holds, then once more; false after a
// generous bound.
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    platform::ProcessPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  platform::ProcessPendingMessages();
  return true;
}

// The pause after a session would be waited out at the next session's start
// on the UI thread, which here also steps the clock.
inline void SkipEndSessionPause(CQuillmarUSBDevice& page) {
  CHidTransport::Timeouts timeouts = page.commandTransport.GetTimeouts();
  timeouts.endSessionPauseMs = 0;
  page.commandTransport.SetTimeouts(timeouts);
}

inline void SkipEndSessionPauses(CMainWnd& window) {
  for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
    for (CQuillmarUSBDevice* page : window.KindPages(kind)) SkipEndSessionPause(*page);
}

template <typename Window>
class SimulatedWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadProgramSkin();
    RegisterDevicePages();
    previousTray_ = SetTrayIconFactory([this] { return std::make_unique<FakeTray>(&tray_); });
    previousScreen_ = platform::SetScreenGeometrySource([this] { return screen; });
    clock.emplace();
  }

  void TearDown() override {
    Destroy();
    devices.reset();
    SetTrayIconFactory(previousTray_);
    platform::SetScreenGeometrySource(previousScreen_);
  }

  // Creates `made` as the program creates its window and serves "windowinit",
  // which starts the discovery thread.
  void CreateMainWindow(std::unique_ptr<Window> made = std::make_unique<Window>()) {
    window = std::move(made);
    hwnd = window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572);
    ASSERT_NE(hwnd, nullptr);
    platform::ProcessPendingMessages();
  }

  // The window's end posts the quit message; a loop takes it, so no later
  // loop ends at once.
  void Destroy() {
    if (!window) return;
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
    window.reset();
    platform::MessageLoop();
  }

  platform::ScreenGeometry screen{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
  testsupport::TraceCapture trace;
  std::optional<testsupport::FakeClockScope> clock;
  std::unique_ptr<sim::SimulatedDevices> devices;
  std::unique_ptr<Window> window;
  HWND hwnd = nullptr;

 private:
  FakeTrayState tray_;
  TrayIconFactory previousTray_;
  platform::ScreenGeometrySource previousScreen_;
};

}  // namespace apptest
