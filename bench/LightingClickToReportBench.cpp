// A user's lighting action on the real main window (offscreen platform, the
// four simulated devices on their cables, profiles on tmpfs, trace off), from
// the control's notification to the simulator's end report: the whole road,
// and its parts (the handler without the dispatch, the save, the apply, the
// block write).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/OffscreenProgramMain.h"
#include "bench/SimulatedMainWindow.h"
#include "dui/control/CComboUI.h"
#include "panels/CLightControlUI.h"

namespace {

// The main window with every simulated device connected and read.
struct Program : SimulatedMainWindow {
  Program() : SimulatedMainWindow({DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    for (int kind : Kinds()) {
      CHidTransport::Timeouts timeouts = Page(kind)->commandTransport.GetTimeouts();
      timeouts.endSessionPauseMs = 0;  // a wait for the firmware, not our time
      Page(kind)->commandTransport.SetTimeouts(timeouts);
    }
    DuiLib::CPaintManagerUI& pm = window->GetPaintManager();
    pm.SetClientSize({1000, 640});
    pm.UpdateLayout();
  }
  CLightControlUI& Panel(int kind) {
    return *dynamic_cast<CLightControlUI*>(Page(kind)->GetLightControl());
  }
  DuiLib::POINT At(int kind, const char* name, int dx, int dy) {
    const DuiLib::RECT rc = Panel(kind).FindSubControl(name)->GetPos();
    return {rc.left + dx, rc.top + dy};
  }
  void Click(DuiLib::POINT at) {
    window->GetPaintManager().InjectButtonDown(at);
    window->GetPaintManager().InjectButtonUp(at);
  }
};

Program* program = nullptr;

// Each iteration's wall time; the median and the 99th percentile of one run
// become its counters (microseconds).
class Clicks {
 public:
  explicit Clicks(benchmark::State& state) : state_(state) {}
  ~Clicks() {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    state_.counters["p50_us"] = times_[times_.size() / 2];
    state_.counters["p99_us"] = times_[std::min(times_.size() - 1, times_.size() * 99 / 100)];
  }
  template <typename Action>
  void Time(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    times_.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }

 private:
  benchmark::State& state_;
  std::vector<double> times_;
};

// A mode item chosen: "itemselect" through the window's routing to the
// handler, the profile saved, applied, the block sent.
void BM_ModeItemToEndReport(benchmark::State& state) {
  program->Select(DEVKIND_KEYBOARD);
  auto* combo = static_cast<DuiLib::CComboUI*>(
      program->Panel(DEVKIND_KEYBOARD).FindSubControl("light_combo_modeSelect")->GetInterface("Combo"));
  int mode = 3;
  Clicks clicks(state);
  for (auto _ : state) {
    clicks.Time([&] { combo->SelectItem(mode); });
    mode = mode == 3 ? 4 : 3;
  }
}
BENCHMARK(BM_ModeItemToEndReport)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same handler called directly: the dispatch is the difference.
void BM_ModeHandlerOnly(benchmark::State& state) {
  program->Select(DEVKIND_KEYBOARD);
  CLightControlUI& panel = program->Panel(DEVKIND_KEYBOARD);
  int mode = 3;
  for (auto _ : state) {
    panel.SelectMode(mode);
    program->window->OnLightModeSelected();
    mode = mode == 3 ? 4 : 3;
  }
}
BENCHMARK(BM_ModeHandlerOnly)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// A press and release on the brightness track, alternating ends.
void BM_BrightnessTrackRelease(benchmark::State& state) {
  program->Select(DEVKIND_KEYBOARD);
  const DuiLib::RECT rc =
      program->Panel(DEVKIND_KEYBOARD).FindSubControl("deng_light_slider")->GetPos();
  bool left = true;
  Clicks clicks(state);
  for (auto _ : state) {
    clicks.Time([&] { program->Click({left ? rc.left + 1 : rc.right - 1, (rc.top + rc.bottom) / 2}); });
    left = !left;
  }
}
BENCHMARK(BM_BrightnessTrackRelease)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// A press and release on the palette, alternating two colours.
void BM_PaletteRelease(benchmark::State& state) {
  program->Select(DEVKIND_KEYBOARD);
  program->Panel(DEVKIND_KEYBOARD).SelectMode(1);  // a mode whose colours are on
  program->window->OnLightModeSelected();
  bool first = true;
  Clicks clicks(state);
  for (auto _ : state) {
    const DuiLib::POINT at = program->At(DEVKIND_KEYBOARD, "deng_Color_Pallet", first ? 10 : 60, 20);
    clicks.Time([&] { program->Click(at); });
    first = !first;
  }
}
BENCHMARK(BM_PaletteRelease)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The mouse pad's same-effect button (breathing): all four devices stored and sent.
void BM_SameEffectFourDevices(benchmark::State& state) {
  program->Select(DEVKIND_MOUSEPAD);
  program->window->SetSynchroModeOnAllDevices(true);
  CLightControlUI& panel = program->Panel(DEVKIND_MOUSEPAD);
  panel.SelectMode(2);
  program->window->OnLightModeSelected();
  program->window->GetPaintManager().UpdateLayout();
  const DuiLib::RECT rc = panel.FindSubControl("deng_same_mode")->GetPos();
  Clicks clicks(state);
  for (auto _ : state)
    clicks.Time([&] { program->Click({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}); });
}
BENCHMARK(BM_SameEffectFourDevices)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The parts of one keyboard action.
void BM_PartSaveProfile(benchmark::State& state) {
  CQuillmarUSBDevice* page = program->Page(DEVKIND_KEYBOARD);
  for (auto _ : state) page->SaveProfile();
}
BENCHMARK(BM_PartSaveProfile)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PartApplyProfile(benchmark::State& state) {
  CQuillmarUSBDevice* page = program->Page(DEVKIND_KEYBOARD);
  for (auto _ : state) page->ApplyProfile();
}
BENCHMARK(BM_PartApplyProfile)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PartWriteParameters(benchmark::State& state) {
  CQuillmarUSBDevice* page = program->Page(DEVKIND_KEYBOARD);
  for (auto _ : state) page->WriteParameters(0, 0, 1, 1920, 1080);
}
BENCHMARK(BM_PartWriteParameters)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenProgramBenchmarks(argc, argv, "lighting", program);
}
