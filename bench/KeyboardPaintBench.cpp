#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "bench/SimulatedKeyboardPage.h"
#include "device/ILightControl.h"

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

// The keyboard page in mode 20 on custom group 1.
class PaintedKeyboard : public SimulatedKeyboardPage {
 public:
  PaintedKeyboard()
      : SimulatedKeyboardPage(KeyboardPageMarkup("<GroupList name=\"LightControlItem\"/>"),
                              &callback_, [](sim::SimKeyboard& keyboard, const std::string&) {
                                std::vector<uint8_t> block(34);
                                block[1] = 20;  // per-key colours
                                block[2] = 4;   // brightness
                                block[25] = 1;  // custom group
                                keyboard.SetMemory(0, block);
                              }) {
    int profile = 0;
    page().ReadParameters(profile, 0);
  }

 private:
  static inline Callback callback_;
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
