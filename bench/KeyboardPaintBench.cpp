#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "controls/RegisterControls.h"
#include "device/ILightControl.h"
#include "device/RegisterDevicePages.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyboard.h"

namespace {

// The lighting panel's custom-group list with group 1 chosen.
class GroupList : public DuiLib::CControlUI, public ILightControl {
 public:
  void* GetInterface(const DuiLib::CDuiString& name) override {
    if (name == ILightControl::kInterfaceName) return static_cast<ILightControl*>(this);
    return CControlUI::GetInterface(name);
  }
  void SetAudioLightInfo(const AudioLightInfo&) override {}
  AudioLightInfo GetAudioLightInfo(int) override { return {}; }
  int GetCustomMode() override { return 1; }
};

class Callback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    if (std::string(tag) == "GroupList") return new GroupList;
    return DuiLib::CreateCustomControl(tag);
  }
};

std::string Layout() {
  std::string markup =
      "<Window><QuillmarKeyboardDevice name=\"page\"><SelectPanel "
      "name=\"keyboard_device_key_light\">";
  for (int i = 0; i < 126; ++i) {
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" userdata=\"light_" +
              std::to_string(i) + "\"/>";
  }
  return markup +
         "</SelectPanel><GroupList name=\"LightControlItem\"/></QuillmarKeyboardDevice></Window>";
}

// The keyboard page on the keyboard simulator's cable, in mode 20 with its
// tables read, its profile on tmpfs (/dev/shm) unless TQ580_BENCH_DIR names
// another parent folder.
class PaintedKeyboard {
 public:
  PaintedKeyboard() {
    const char* parent = std::getenv("TQ580_BENCH_DIR");
    std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    keyboard_ = std::make_unique<sim::SimKeyboard>(
        bus_, sim::SimDevice::Identity{0x320F, 0x505B, 0, 0x0100, 1,
                                       &sim::kVendorInterfaceDescriptor, false, "keyboard"});
    keyboard_->Plug();
    std::vector<uint8_t> block(34);
    block[1] = 20;  // per-key colours
    block[2] = 4;   // brightness
    block[25] = 1;  // custom group
    keyboard_->SetMemory(0, block);

    DuiLib::RegisterCustomControls();
    RegisterDevicePages();
    DuiLib::CDialogBuilder builder;
    manager_.AttachDialog(
        builder.Create(DuiLib::CDuiString(Layout()), nullptr, &callback_, &manager_));
    page_ = dynamic_cast<CQuillmarKeyboardDevice*>(manager_.FindControl("page"));
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = "XML/DeviceXml/keyboarddevice.xml";
    setup.keyCount = 170;
    setup.ledCount = 170;
    setup.profileName = "bench";
    setup.kindName = "keyboard";
    setup.lightConfigName = "ovrin_light";
    page_->SetUpPage(setup);
    CHidTransport& transport = page_->commandTransport;
    transport.cableInterface.OpenHidDevice(keyboard_->CablePaths().at(3), true, true, true, false);
    transport.SetLinkMode(1);
    transport.SetOpen(1);
    page_->ReadDeviceTables(0);
    page_->LoadProfile();
    int profile = 0;
    page_->ReadParameters(profile, 0);
  }
  ~PaintedKeyboard() {
    page_->commandTransport.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
    std::filesystem::remove_all(folder_);
  }
  CQuillmarKeyboardDevice& page() { return *page_; }
  size_t Requests() const { return keyboard_->Requests().size(); }

 private:
  std::string folder_;
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<sim::SimKeyboard> keyboard_;
  Callback callback_;
  DuiLib::CPaintManagerUI manager_;
  CQuillmarKeyboardDevice* page_ = nullptr;
};

// A click on a key of the lighting tab in mode 20: the key's colour, the
// group stored into the profile and saved, the colour page sent (126 keys,
// seven reports on the cable).
void BM_PaintCustomKey(benchmark::State& state) {
  PaintedKeyboard keyboard;
  LightInfo info = keyboard.page().GetLightInfo();
  int key = 0;
  for (auto _ : state) {
    info.Red = static_cast<uint8_t>(key);
    keyboard.page().SetLightInfo(info);
    keyboard.page().PaintCustomKey(key);
    key = (key + 1) % 126;
  }
  state.counters["reports"] = static_cast<double>(keyboard.Requests());
}
BENCHMARK(BM_PaintCustomKey)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
