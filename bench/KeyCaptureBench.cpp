// A key captured for the key panel on the real main window (offscreen
// platform, the simulated keyboard and mouse on their cables, profiles on
// tmpfs, trace off): from the hook's key message to the key list changed and
// every key's text relabelled (126 keyboard keys, 11 mouse buttons).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/OffscreenProgramMain.h"
#include "app/AppMessages.h"
#include "app/CMainWnd.h"
#include "app/TrayIcon.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/RegisterDevicePages.h"
#include "device/keys/KeyGroup.h"
#include "device/tables/DeviceKindTable.h"
#include "dui/control/CComboUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/window/CQtWindowHost.h"
#include "panels/CKeySetControlUI.h"
#include "panels/RegisterPanels.h"
#include "platform/desktop/Screen.h"
#include "platform/input/HookRecords.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"
#include "sim/SimulatedDevices.h"

namespace {

class NoTray : public ITrayIcon {
 public:
  bool CreateTrayIcon(HWND, UINT, const DuiLib::CDuiString&, UINT) override { return true; }
  void DeleteTrayIcon() override {}
};

constexpr int kKinds[] = {DEVKIND_MOUSE, DEVKIND_KEYBOARD};

struct Program {
  Program() {
    DuiLib::CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
    RegisterActivateMessage();
    RegisterGuidMessages();
    RegisterDevicePages();
    RegisterPanelControls();
    SetTrayIconFactory([] { return std::make_unique<NoTray>(); });
    platform::SetScreenGeometrySource(
        [] { return platform::ScreenGeometry{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}; });
    devices = std::make_unique<sim::SimulatedDevices>(
        std::vector{sim::SimulatedKind::Keyboard, sim::SimulatedKind::Mouse}, "");
    window = std::make_unique<CMainWnd>();
    hwnd = window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !AllConnected()) Pump(10);
    Pump(1500);  // the connect timers read every device and load its profile
    for (int kind : kKinds) {
      Page(kind)->SetProfileName("bench");
      Page(kind)->UpdateProfilePaths();
      Page(kind)->SaveProfile();
      Page(kind)->SelectFunctionTab(2);
    }
  }
  ~Program() {
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
    window.reset();
    platform::MessageLoop();
    devices.reset();
  }
  static void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      platform::ProcessPendingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool AllConnected() {
    platform::ProcessPendingMessages();
    for (int kind : kKinds)
      if (window->KindPages(kind).empty() || !Page(kind)->commandTransport.IsOpen()) return false;
    return true;
  }
  CQuillmarUSBDevice* Page(int kind) { return window->KindPages(kind).at(0); }
  // Selects the device, clicks a key and chooses the keyboard-key function.
  CKeySetControlUI* Prepare(int kind, int key) {
    for (int position = 0; position < 2; ++position)
      window->ShowDeviceOption(position, true, position == kind);
    window->OnKeyButtonClick(key);
    auto* panel = dynamic_cast<CKeySetControlUI*>(
        Page(kind)->FindSubControl("KeySetControlItem"));
    auto* functions =
        static_cast<DuiLib::CComboUI*>(panel->FindSubControl("keyset_function_combo"));
    functions->SelectItem(panel->FindFunctionItem(KEYFUNC_KEYBOARD));
    panel->SelectModifierOption(1);
    return panel;
  }
  void Capture(DWORD scanCode) {
    KBDLLHOOKSTRUCT record;
    record.scanCode = scanCode;
    window->OnHookSingleKey(WM_KEYDOWN, reinterpret_cast<LPARAM>(&record));
  }

  std::unique_ptr<sim::SimulatedDevices> devices;
  std::unique_ptr<CMainWnd> window;
  HWND hwnd = nullptr;
};

Program* program = nullptr;

// A and B alternately, with the Ctrl option: encoded, stored, every key relabelled.
void CaptureOn(benchmark::State& state, int kind, int key) {
  program->Prepare(kind, key);
  bool a = true;
  for (auto _ : state) {
    program->Capture(a ? 0x1E : 0x30);
    a = !a;
  }
}

void BM_KeyboardCapturedKeyToTexts(benchmark::State& state) { CaptureOn(state, DEVKIND_KEYBOARD, 12); }
BENCHMARK(BM_KeyboardCapturedKeyToTexts)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_MouseCapturedKeyToTexts(benchmark::State& state) { CaptureOn(state, DEVKIND_MOUSE, 3); }
BENCHMARK(BM_MouseCapturedKeyToTexts)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenProgramBenchmarks(argc, argv, "keycapture", program);
}
