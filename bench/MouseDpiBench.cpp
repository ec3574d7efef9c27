#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/CMainWnd.h"
#include "controls/RegisterControls.h"
#include "device/RegisterDevicePages.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "device/tables/DeviceKindTable.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/core/UIDefs.h"
#include "dui/window/CQtWindowHost.h"
#include "messages/AppMessages.h"
#include "platform/hid/SimulatedBus.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/Window.h"
#include "sim/SimDescriptors.h"
#include "sim/SimMouse.h"
#include "sim/SimulatedDevices.h"
#include "storage/CDeviceProfileUI.h"

namespace {

std::string Layout() {
  std::string markup =
      "<Window><QuillmarMouseDevice name=\"page\"><TabLayout "
      "name=\"mouse_device_seting_layout\"><SelectPanel name=\"mouse_device_key_light\">";
  for (int i = 0; i < 11; ++i)
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\"/>";
  markup += "</SelectPanel></TabLayout>";
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    markup += "<CheckBox name=\"DPI_enable_check_" + n +
              "\"/><HorizontalLayout name=\"DPI_layout_" + n +
              "\"><Option name=\"DPI_select_check_" + n + "\"/><Slider name=\"DPI_slider_" + n +
              "\"/><Edit name=\"DPI_edit_" + n + "\"/></HorizontalLayout>";
  }
  return markup + "</QuillmarMouseDevice></Window>";
}

// The mouse page on the mouse simulator's cable (link 1) or receiver (link
// 2), its tables and parameters read, its profile on tmpfs (/dev/shm)
// unless TQ580_BENCH_DIR names another parent folder.
class ConnectedMouse {
 public:
  explicit ConnectedMouse(int link) {
    const char* parent = std::getenv("TQ580_BENCH_DIR");
    std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    mouse_ = std::make_unique<sim::SimMouse>(
        bus_, sim::SimDevice::Identity{0x320F, 0x7074, 0x221D, 0x0100, 1,
                                       &sim::kVendorInterfaceDescriptor, false, "mouse"});
    mouse_->Plug();

    DuiLib::RegisterCustomControls();
    RegisterDevicePages();
    DuiLib::CDialogBuilder builder;
    manager_.AttachDialog(
        builder.Create(DuiLib::CDuiString(Layout()), nullptr, nullptr, &manager_));
    page_ = dynamic_cast<CQuillmarMouseDevice*>(manager_.FindControl("page"));
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = "XML/DeviceXml/mousedevice.xml";
    setup.keyCount = 11;
    setup.ledCount = 15;
    setup.kindIndex = 0;
    setup.hasPowerStatus = 1;
    setup.profileName = "bench";
    setup.kindName = "mouse";
    setup.lightListIndex = 1;
    setup.lightConfigName = "ovrin_light";
    setup.matchEntry.deviceType = DEVTYPE_MOUSE;
    page_->SetUpPage(setup);
    CHidTransport& transport = page_->commandTransport;
    // The designed 10 ms pause after EndSession comes after the block is
    // written; it is a wait, not our time.
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    transport.SetTimeouts(timeouts);
    CHidDevice& side = link == 2 ? transport.receiverInterface : transport.cableInterface;
    side.OpenHidDevice((link == 2 ? mouse_->ReceiverPaths() : mouse_->CablePaths()).at(3), true,
                       true, true, false);
    transport.SetLinkMode(link);
    transport.SetOpen(1);
    page_->ReadDeviceTables(0);
    page_->LoadProfile();
    int profile = 0;
    page_->ReadParameters(profile, 0);
  }
  ~ConnectedMouse() {
    page_->commandTransport.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
    std::filesystem::remove_all(folder_);
  }
  CQuillmarMouseDevice& page() { return *page_; }
  size_t Requests() const { return mouse_->Requests().size(); }

 private:
  std::string folder_;
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<sim::SimMouse> mouse_;
  DuiLib::CPaintManagerUI manager_;
  CQuillmarMouseDevice* page_ = nullptr;
};

// What a DPI slider's "valuechanged" runs: the row redrawn, the stage's step
// stored, the profile saved and the 71-byte block sent in one session (link
// 1: begin, two reports, end; link 2: a link query before each step and
// four reports of 24 bytes).
void BM_DpiSliderAction(benchmark::State& state) {
  ConnectedMouse mouse(static_cast<int>(state.range(0)));
  CQuillmarMouseDevice& page = mouse.page();
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % 90;
    page.ShowDpiSlider(1, step);
    std::vector<DpiStage> stages = page.GetDpiStages();
    stages.at(1).dpiX = static_cast<uint16_t>(step);
    page.SetDpiStages(stages);
    page.SaveProfile();
    page.WriteParameters(0, 0, 1, 1920, 1080);
  }
  state.counters["reports"] = static_cast<double>(mouse.Requests());
}
BENCHMARK(BM_DpiSliderAction)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The program's window with the simulated cable mouse found, connected and
// selected, as the program runs with TQ580_SIMULATE=mouse.
class MainWindowWithMouse {
 public:
  MainWindowWithMouse() : devices_({sim::SimulatedKind::Mouse}, "") {
    const char* parent = std::getenv("TQ580_BENCH_DIR");
    std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    DuiLib::CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
    RegisterActivateMessage();
    RegisterGuidMessages();
    DuiLib::RegisterCustomControls();
    DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                          CDeviceProfileUI::CreateControl);
    RegisterDevicePages();
    window_ = std::make_unique<CMainWnd>();
    hwnd_ = window_->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Ready() && std::chrono::steady_clock::now() < deadline) {
      platform::ProcessPendingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (CQuillmarUSBDevice* mouse = Mouse()) {
      CHidTransport::Timeouts timeouts = mouse->commandTransport.GetTimeouts();
      timeouts.endSessionPauseMs = 0;  // a wait after the block, not our time
      mouse->commandTransport.SetTimeouts(timeouts);
    }
  }
  ~MainWindowWithMouse() {
    if (IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    window_.reset();
    platform::MessageLoop();
    std::filesystem::remove_all(folder_);
  }
  CQuillmarUSBDevice* Mouse() {
    const auto& pages = window_->KindPages(DEVKIND_MOUSE);
    return pages.empty() ? nullptr : pages[0];
  }
  bool Ready() {
    CQuillmarUSBDevice* mouse = Mouse();
    return mouse && window_->GetSelectedDevice() == mouse && !mouse->GetProfilePath().IsEmpty();
  }
  CMainWnd& window() { return *window_; }
  sim::SimDevice& device() { return *devices_.Find(sim::SimulatedKind::Mouse); }

 private:
  std::string folder_;
  sim::SimulatedDevices devices_;
  std::unique_ptr<CMainWnd> window_;
  HWND hwnd_ = nullptr;
};

// A DPI slider released on the program's mouse page: the "valuechanged"
// notification through CMainWnd::Notify and its routing, the stage stored,
// the profile saved and the block written on the simulated bus.
void BM_DpiSliderReleaseThroughNotify(benchmark::State& state) {
  MainWindowWithMouse program;
  if (!program.Ready()) {
    state.SkipWithError("the simulated mouse was not selected");
    return;
  }
  CQuillmarUSBDevice* mouse = program.Mouse();
  auto* slider = dynamic_cast<DuiLib::CSliderUI*>(
      program.window().GetPaintManager().FindSubControlByName(mouse, "DPI_slider_1"));
  if (!slider) {
    state.SkipWithError("no DPI slider on the mouse page");
    return;
  }
  program.device().ClearRequests();
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % 90;
    slider->SetValue(step);
    DuiLib::TNotifyUI msg;
    msg.sType = DuiLib::DUI_MSGTYPE_VALUECHANGED;
    msg.pSender = slider;
    program.window().Notify(msg);
  }
  state.counters["reports_per_release"] = static_cast<double>(program.device().Requests().size()) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_DpiSliderReleaseThroughNotify)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The window keeps settings and user data: never in the user's own folders.
  char home[] = "/tmp/tq580-bench-home-XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  std::filesystem::remove_all(home, error);
  return 0;
}
