// The real main window on the offscreen platform with simulated devices on
// their cables, every one connected and read, each page's profile file named
// "bench". Benchmarks hold one for their whole run (RunOffscreenProgramBenchmarks).
#pragma once

#include <chrono>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "app/CMainWnd.h"
#include "app/TrayIcon.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/RegisterDevicePages.h"
#include "device/tables/DeviceKindTable.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "messages/AppMessages.h"
#include "panels/RegisterPanels.h"
#include "platform/desktop/Screen.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "sim/SimulatedDevices.h"

class SimulatedMainWindow {
 public:
  // `kinds`: device kinds (DEVKIND_*) to plug in, in device-bar order.
  explicit SimulatedMainWindow(std::initializer_list<int> kinds) : kinds_(kinds) {
    DuiLib::CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
    RegisterActivateMessage();
    RegisterGuidMessages();
    RegisterDevicePages();
    RegisterPanelControls();
    SetTrayIconFactory([] { return std::make_unique<NoTray>(); });
    platform::SetScreenGeometrySource(
        [] { return platform::ScreenGeometry{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}; });
    std::vector<sim::SimulatedKind> simulated;
    for (int kind : kinds_) simulated.push_back(SimulatedKindOf(kind));
    devices = std::make_unique<sim::SimulatedDevices>(simulated, "");
    window = std::make_unique<CMainWnd>();
    hwnd = window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !AllConnected()) Pump(10);
    Pump(1500);  // the connect timers read every device and load its profile
    for (int kind : kinds_) {
      Page(kind)->SetProfileName("bench");
      Page(kind)->UpdateProfilePaths();
    }
  }
  ~SimulatedMainWindow() {
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
    window.reset();
    platform::MessageLoop();
    devices.reset();
  }
  SimulatedMainWindow(const SimulatedMainWindow&) = delete;
  SimulatedMainWindow& operator=(const SimulatedMainWindow&) = delete;

  // Real time passes with messages handled: what the devices' threads and
  // the window's timers need.
  static void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      platform::ProcessPendingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  const std::vector<int>& Kinds() const { return kinds_; }
  CQuillmarUSBDevice* Page(int kind) { return window->KindPages(kind).at(0); }
  // Shows the page of `kind` as a click on its device-bar entry would.
  void Select(int kind) {
    for (int shown : kinds_) window->Devices().ShowDeviceOption(shown, true, shown == kind);
    window->GetPaintManager().UpdateLayout();
  }

  std::unique_ptr<sim::SimulatedDevices> devices;
  std::unique_ptr<CMainWnd> window;
  HWND hwnd = nullptr;

 private:
  class NoTray : public ITrayIcon {
   public:
    bool CreateTrayIcon(HWND, UINT, const DuiLib::CDuiString&, UINT, UINT) override { return true; }
    void DeleteTrayIcon() override {}
  };
  static sim::SimulatedKind SimulatedKindOf(int kind) {
    switch (kind) {
      case DEVKIND_KEYBOARD: return sim::SimulatedKind::Keyboard;
      case DEVKIND_MOUSEPAD: return sim::SimulatedKind::MousePad;
      case DEVKIND_HEADSET: return sim::SimulatedKind::Headset;
      default: return sim::SimulatedKind::Mouse;
    }
  }
  bool AllConnected() {
    platform::ProcessPendingMessages();
    for (int kind : kinds_)
      if (window->KindPages(kind).empty() || !Page(kind)->commandTransport.IsOpen()) return false;
    return true;
  }

  std::vector<int> kinds_;
};
