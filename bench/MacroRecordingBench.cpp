// One event of a macro recording into a macro of 249 actions, as the input
// hook's message hands it to the macro editor: the key looked up, the row
// built, styled and put into the list, the previous row's wait rewritten
// (its JSON parsed and written again), the new row selected and scrolled to.
// Appended at the end, and inserted before the first row (every row after it
// renumbered). The new row is taken out again outside the timing. The panel
// is built headless from the program's MacroControl.xml with the main
// window's label styles; the folder lies on tmpfs unless TQ580_BENCH_DIR
// names another parent.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "dui/control/CListUI.h"
#include "panels/CMacroControlUI.h"
#include "platform/message/WindowMessages.h"
#include "tests/panels/HeadlessMacroPanel.h"

namespace {

using namespace DuiLib;

constexpr int kActions = 249;
constexpr DWORD kScanA = 0x1E;

std::string UserFolder() {
  const char* parent = std::getenv("TQ580_BENCH_DIR");
  std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
  return (::mkdtemp(pattern.data()) ? pattern : std::string("/tmp")) + "/";
}

// The panel over its own folder of one macro, selected and recording.
struct Panel : macropanel::HeadlessPanel {
  Panel() : HeadlessPanel(TQ580_SKIN_DIR, 1000, 600), folder(UserFolder()) {
    std::string events;
    for (int i = 0; i < kActions; ++i)
      events += std::string(i ? "," : "") +
                R"({"Action": "down", "Type": 10, "Button": 4, "Delay": "12"})";
    std::ofstream(folder + "macro.config") << R"({"MacroInfo": [{"MacroName": "m", "Guid": "g"}]})";
    std::ofstream(folder + "g.mac") << R"({"Events": [)" + events + "]}";
    Load(folder);
    Names()->SelectItem(0, false, false);
    panel->SelectMacro();
    actions = Actions();
    manager.UpdateLayout();
    panel->StartRecording(1, 4);
    if (actions->GetCount() != kActions) std::abort();
  }
  ~Panel() { std::filesystem::remove_all(folder); }

  std::string folder;
  DuiLib::CListUI* actions = nullptr;
};

// A press, then its release, and so on: no event is a repeat.
void Record(benchmark::State& state, void (CMacroControlUI::*handler)(WPARAM, KBDLLHOOKSTRUCT),
            int selected, int added) {
  // The guards outlive a panel: each run starts from none held.
  CMacroControlUI::ResetRepeatGuardsForTests();
  Panel p;
  KBDLLHOOKSTRUCT key;
  key.scanCode = kScanA;
  bool press = true;
  for (auto _ : state) {
    p.actions->SelectItem(selected, false, false);
    (p.panel->*handler)(press ? WM_KEYDOWN : WM_KEYUP, key);
    state.PauseTiming();
    const bool recorded = p.actions->GetCount() == kActions + 1;
    p.actions->RemoveAt(added);
    press = !press;
    state.ResumeTiming();
    if (!recorded) {
      state.SkipWithError("no row was recorded");
      break;
    }
  }
}

void BM_RecordAppendAt249(benchmark::State& state) {
  Record(state, &CMacroControlUI::RecordKeyEvent, -1, kActions);
}
BENCHMARK(BM_RecordAppendAt249)->Unit(benchmark::kMicrosecond);

void BM_RecordBeforeFirstAt249(benchmark::State& state) {
  Record(state, &CMacroControlUI::RecordKeyEventBefore, 1, 1);
}
BENCHMARK(BM_RecordBeforeFirstAt249)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  unsetenv("TQ580_TRACE");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
