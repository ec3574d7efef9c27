// The recoil editor on the real main window (offscreen platform, the simulated
// mouse on its cable, the data folder on tmpfs unless TQ580_BENCH_DIR says
// otherwise, trace off): a bullet saved into its 180-event gun file, and the
// download button from its click to the end of the transfer, with the work
// done before the first report (the four files read and packed) on its own.
#include <benchmark/benchmark.h>

#include "bench/OffscreenProgramMain.h"
#include "bench/SimulatedMainWindow.h"
#include "device/keys/MacroImage.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "dui/control/CEditUI.h"
#include "panels/CShootControlUI.h"

namespace {

struct Program : SimulatedMainWindow {
  Program() : SimulatedMainWindow({DEVKIND_MOUSE}) {
    CHidTransport::Timeouts timeouts = Page(DEVKIND_MOUSE)->commandTransport.GetTimeouts();
    timeouts.endSessionPauseMs = 0;  // a wait for the firmware, not our time
    Page(DEVKIND_MOUSE)->commandTransport.SetTimeouts(timeouts);
    Select(DEVKIND_MOUSE);
    DuiLib::CPaintManagerUI& pm = window->GetPaintManager();
    pm.SetClientSize({1000, 640});
    pm.InjectClick(pm.FindControl("mouse_device_seting_option_2"));
    pm.UpdateLayout();
  }
  CQuillmarMouseDevice& Mouse() {
    return *dynamic_cast<CQuillmarMouseDevice*>(Page(DEVKIND_MOUSE));
  }
  CShootControlUI& Editor() { return *dynamic_cast<CShootControlUI*>(Mouse().GetShootPanel()); }
};

Program* program = nullptr;

// The edits' values written into bullet 12 of gun 1 (a factory file of 180
// events): read, six elements set, written styled by temporary file and rename.
void BM_BulletSave(benchmark::State& state) {
  CShootControlUI& editor = program->Editor();
  editor.SelectGun(1);
  editor.SelectBullet(12);
  auto* edit = static_cast<DuiLib::CEditUI*>(editor.FindSubControl("bullet_y_eidt"));
  int value = 3;
  for (auto _ : state) {
    edit->SetText(DuiLib::CDuiString(std::to_string(value)));
    editor.SaveCurrentBullet();
    value = value == 3 ? 4 : 3;
  }
}
BENCHMARK(BM_BulletSave)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// A click on the download button: the window's routing, the four files read
// and packed, the link and information reads, begin, the image in chunks, end.
void BM_DownloadClick(benchmark::State& state) {
  DuiLib::CPaintManagerUI& pm = program->window->GetPaintManager();
  DuiLib::CControlUI* button = pm.FindControl("shootdate_save_btn");
  for (auto _ : state) pm.InjectClick(button);
}
BENCHMARK(BM_DownloadClick)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the download does before its first report: the four files read and packed.
void BM_DownloadImageBuild(benchmark::State& state) {
  const DuiLib::CDuiString folder = program->Mouse().GetUserDataFolder();
  for (auto _ : state)
    benchmark::DoNotOptimize(BuildDownloadImage(ReadShootRecords(folder).value()));
}
BENCHMARK(BM_DownloadImageBuild)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenProgramBenchmarks(argc, argv, "shoot", program);
}
