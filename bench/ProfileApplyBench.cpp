// A profile picked on the keyboard's profile bar, applied when its timer
// fires, on the real main window (offscreen platform, the simulated keyboard
// on its cable, profiles on tmpfs, trace off): from the timer to the last
// report written (the profile recorded, loaded, shown, then the parameter
// block and the key table sent), and from the timer to the first report
// handed to the transport.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/OffscreenProgramMain.h"
#include "app/CMainWnd.h"
#include "app/TrayIcon.h"
#include "controls/RegisterControls.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/RegisterDevicePages.h"
#include "device/tables/DeviceKindTable.h"
#include "dui/control/CComboUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "messages/AppMessages.h"
#include "panels/RegisterPanels.h"
#include "platform/desktop/Screen.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"
#include "sim/SimulatedDevices.h"
#include "storage/CDeviceProfileUI.h"

namespace {

class NoTray : public ITrayIcon {
 public:
  bool CreateTrayIcon(HWND, UINT, const DuiLib::CDuiString&, UINT, UINT) override { return true; }
  void DeleteTrayIcon() override {}
};

// The main window with the keyboard connected, read, and holding two profiles.
struct Program {
  Program() {
    DuiLib::CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
    RegisterActivateMessage();
    RegisterGuidMessages();
    DuiLib::RegisterCustomControls();
    DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                          CDeviceProfileUI::CreateControl);
    RegisterDevicePages();
    RegisterPanelControls();
    SetTrayIconFactory([] { return std::make_unique<NoTray>(); });
    platform::SetScreenGeometrySource(
        [] { return platform::ScreenGeometry{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}; });
    devices = std::make_unique<sim::SimulatedDevices>(std::vector{sim::SimulatedKind::Keyboard}, "");
    window = std::make_unique<CMainWnd>();
    hwnd = window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !Connected()) Pump(10);
    Pump(1500);  // the connect timer reads the keyboard and loads its profile
    CHidTransport::Timeouts timeouts = Keyboard()->commandTransport.GetTimeouts();
    timeouts.endSessionPauseMs = 0;  // a wait for the firmware, not our time
    Keyboard()->commandTransport.SetTimeouts(timeouts);
    Keyboard()->GetProfilePanel()->AddProfile();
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
  bool Connected() {
    platform::ProcessPendingMessages();
    return !window->KindPages(DEVKIND_KEYBOARD).empty() && Keyboard()->commandTransport.IsOpen();
  }
  CQuillmarUSBDevice* Keyboard() { return window->KindPages(DEVKIND_KEYBOARD).at(0); }
  // The combo shows the other profile, as after the user's pick; the timer fires.
  void PickOtherAndFire() {
    auto* combo = static_cast<DuiLib::CComboUI*>(
        window->GetPaintManager()
            .FindSubControlByName(Keyboard(), "device_profile_combo")
            ->GetInterface("Combo"));
    combo->SelectItem(combo->GetCurSel() == 0 ? 1 : 0, false, false);
    window->Profiles().OnProfilePicked(Keyboard());
    window->OnTimer(TIMER_APPLY_PROFILE);
  }

  std::unique_ptr<sim::SimulatedDevices> devices;
  std::unique_ptr<CMainWnd> window;
  HWND hwnd = nullptr;
};

Program* program = nullptr;

double MicrosecondsSince(std::chrono::steady_clock::time_point start,
                         std::chrono::steady_clock::time_point end) {
  return std::chrono::duration<double, std::micro>(end - start).count();
}

// Each iteration's wall time; the median and the 99th percentile become counters.
void Percentiles(benchmark::State& state, std::vector<double> times, const char* name) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters[std::string(name) + "_p50_us"] = times[times.size() / 2];
  state.counters[std::string(name) + "_p99_us"] =
      times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

void BM_ApplyTimerToLastReport(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    program->PickOtherAndFire();
    times.push_back(MicrosecondsSince(start, std::chrono::steady_clock::now()));
  }
  Percentiles(state, std::move(times), "last");
}
BENCHMARK(BM_ApplyTimerToLastReport)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The first command report is traced just before it is written; a sink that
// keeps only that moment tells when the transfers begin.
void BM_ApplyTimerToFirstReport(benchmark::State& state) {
  std::atomic<int64_t> first{0};
  platform::TraceSink previous = platform::SetTraceSink([&](std::string_view text) {
    if (first.load() == 0 && text == "命令")
      first = std::chrono::steady_clock::now().time_since_epoch().count();
  });
  std::vector<double> times;
  for (auto _ : state) {
    first = 0;
    const auto start = std::chrono::steady_clock::now();
    program->PickOtherAndFire();
    const auto at = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(first.load()));
    if (first.load() != 0) times.push_back(MicrosecondsSince(start, at));
  }
  platform::SetTraceSink(std::move(previous));
  Percentiles(state, std::move(times), "first");
}
BENCHMARK(BM_ApplyTimerToFirstReport)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// With the device's pause after each session in force, as on real hardware:
// the apply's wall time on the UI thread (its sessions follow one another, so
// a session may wait for what is left of the pause after the one before) and
// its CPU time. Each apply starts after the pause of the one before is over.
void BM_ApplyWithTheDevicesPause(benchmark::State& state) {
  CHidTransport& transport = program->Keyboard()->commandTransport;
  CHidTransport::Timeouts timeouts = transport.GetTimeouts();
  const CHidTransport::Timeouts kept = timeouts;
  timeouts.endSessionPauseMs = 10;
  transport.SetTimeouts(timeouts);
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    program->PickOtherAndFire();
    times.push_back(MicrosecondsSince(start, std::chrono::steady_clock::now()));
  }
  transport.SetTimeouts(kept);
  Percentiles(state, std::move(times), "wall");
}
BENCHMARK(BM_ApplyWithTheDevicesPause)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenProgramBenchmarks(argc, argv, "profile-apply", program);
}
