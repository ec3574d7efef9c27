#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/RegisterControls.h"
#include "device/RegisterDevicePages.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyboard.h"

namespace {

constexpr int kMacros = 20;
constexpr int kEventsPerMacro = 20;

std::string Layout() {
  std::string markup =
      "<Window><QuillmarKeyboardDevice name=\"page\"><SelectPanel "
      "name=\"keyboard_device_key_light\">";
  for (int i = 0; i < 126; ++i) {
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" userdata=\"light_" +
              std::to_string(i) + "\"/>";
  }
  return markup +
         "</SelectPanel><Label name=\"repeat_delay_time_label1\"/>"
         "<RichEdit name=\"repeat_input_richedit\"/>"
         "<Label name=\"text_test\" visible=\"false\" resourcetext=\"true\"/>"
         "</QuillmarKeyboardDevice></Window>";
}

// The keyboard page on the keyboard simulator's cable with its tables read,
// the English texts, 20 macros of 20 events each on keys 0-19, the profile on
// tmpfs (/dev/shm) unless TQ580_BENCH_DIR names another parent folder.
class KeyedKeyboard {
 public:
  KeyedKeyboard() {
    const char* parent = std::getenv("TQ580_BENCH_DIR");
    std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    DuiLib::CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    keyboard_ = std::make_unique<sim::SimKeyboard>(
        bus_, sim::SimDevice::Identity{0x320F, 0x505B, 0, 0x0100, 1,
                                       &sim::kVendorInterfaceDescriptor, false, "keyboard"});
    keyboard_->Plug();

    DuiLib::RegisterCustomControls();
    RegisterDevicePages();
    DuiLib::CDialogBuilder builder;
    manager_.AttachDialog(builder.Create(DuiLib::CDuiString(Layout()), nullptr, nullptr, &manager_));
    page_ = dynamic_cast<CQuillmarKeyboardDevice*>(manager_.FindControl("page"));
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = "XML/DeviceXml/keyboarddevice.xml";
    setup.keyCount = 170;
    setup.ledCount = 170;
    setup.profileName = "bench";
    setup.kindName = "keyboard";
    setup.lightConfigName = "ovrin_light";
    page_->SetUpPage(setup);
    WriteMacroFiles(page_->GetUserDataFolder().str());

    CHidTransport& transport = page_->commandTransport;
    // The pause before EndSession lets real firmware settle; it waits, it does not compute.
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    transport.SetTimeouts(timeouts);
    transport.cableInterface.OpenHidDevice(keyboard_->CablePaths().at(3), true, true, true, false);
    transport.SetLinkMode(1);
    transport.SetOpen(1);
    page_->ReadDeviceTables(0);
    page_->LoadProfile();
    std::vector<KeyListEntry> keys = page_->GetKeyAssignments();
    if (keys.size() < kMacros) {
      std::fprintf(stderr, "no keyboard template beside the program\n");
      std::exit(1);
    }
    for (int i = 0; i < kMacros; ++i) {
      keys[static_cast<size_t>(i)].current = {static_cast<uint16_t>(i), 0x70,
                                              static_cast<uint8_t>(i), 0};
    }
    page_->SetKeyAssignments(keys);
  }
  ~KeyedKeyboard() {
    page_->commandTransport.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
    std::filesystem::remove_all(folder_);
  }
  CQuillmarKeyboardDevice& page() { return *page_; }
  size_t Requests() const { return keyboard_->Requests().size(); }
  bool MacrosArrived() const { return keyboard_->MacroImage().complete; }

 private:
  static void WriteMacroFiles(const std::string& folder) {
    std::string config = R"({"MacroInfo": [)";
    for (int m = 0; m < kMacros; ++m) {
      config += std::string(m > 0 ? "," : "") + R"({"MacroName": "macro )" + std::to_string(m) +
                R"(", "Guid": "m)" + std::to_string(m) + "\"}";
      std::string events = R"({"Events": [)";
      for (int e = 0; e < kEventsPerMacro; ++e) {
        events += std::string(e > 0 ? "," : "") + R"({"Action": ")" + (e % 2 ? "up" : "down") +
                  R"(", "Type": 1, "Button": 4, "Delay": "25"})";
      }
      std::ofstream(folder + "m" + std::to_string(m) + ".mac") << events << "]}";
    }
    std::ofstream(folder + "macro.config") << config << "]}";
  }

  std::string folder_;
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<sim::SimKeyboard> keyboard_;
  DuiLib::CPaintManagerUI manager_;
  CQuillmarKeyboardDevice* page_ = nullptr;
};

// The key panel's save: the macro list, the image of 20 macros (1736 bytes),
// the key table (126 positions) and the profile save.
void BM_KeySaveSequence(benchmark::State& state) {
  KeyedKeyboard keyboard;
  for (auto _ : state) {
    const std::vector<int> macros = keyboard.page().GetMacroList();
    if (keyboard.page().WriteMacros(macros) != 0) state.SkipWithError("macro download failed");
    if (keyboard.page().WriteStoredKeyTable(0) != 1) state.SkipWithError("key table not sent");
    keyboard.page().SaveProfile();
  }
  if (!keyboard.MacrosArrived()) state.SkipWithError("no macro image on the device");
  state.counters["reports"] =
      benchmark::Counter(static_cast<double>(keyboard.Requests()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeySaveSequence)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The key panel's apply: one key's new assignment into the list and the
// profile entry, then every key's tooltip again.
void BM_ApplyKeyAssignment(benchmark::State& state) {
  KeyedKeyboard keyboard;
  std::vector<KeyListEntry> keys = keyboard.page().GetKeyAssignments();
  keyboard.page().SelectKey(30);
  KeyListEntry entry = keys[30];
  uint8_t modifiers = 0;
  for (auto _ : state) {
    modifiers = static_cast<uint8_t>(modifiers == 0x80 ? 0x01 : modifiers << 1 | !modifiers);
    entry.current = {30, 0x20, modifiers, 0x04};  // a modifier with A
    keyboard.page().SetSelectedKeyAssignment(entry);
    keyboard.page().ShowKeyAssignments();
  }
}
BENCHMARK(BM_ApplyKeyAssignment)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
