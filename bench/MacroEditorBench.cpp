// The macro editor with a macro of 250 actions (keys, modifiers, buttons and
// moves): selecting it (file read, 250 rows built and styled, the layout pass
// that follows) and saving it (rows to JSON, the styled file written by
// temporary file and rename). The panel is built headless from the program's
// MacroControl.xml with the main window's label styles; the folder lies on
// tmpfs unless TQ580_BENCH_DIR names another parent.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "device/IMacroPanel.h"
#include "panels/CMacroControlUI.h"
#include "tests/panels/HeadlessMacroPanel.h"

namespace {

using namespace DuiLib;

constexpr int kActions = 250;

std::string UserFolder() {
  const char* parent = std::getenv("TQ580_BENCH_DIR");
  std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
  return (::mkdtemp(pattern.data()) ? pattern : std::string("/tmp")) + "/";
}

std::string MacroFile() {
  static constexpr const char* kEvents[] = {
      R"({"Action": "down", "Type": 10, "Button": 4, "Delay": "12"})",
      R"({"Action": "up", "Type": 10, "Button": 4, "Delay": "30"})",
      R"({"Action": "down", "Type": 9, "Button": 2, "Delay": "5"})",
      R"({"Action": "down", "Type": 1, "Button": 1, "Delay": "40"})",
      R"({"Action": "down", "Type": 4, "Button": 25, "Delay": "8"})",
  };
  std::string text = R"({"Events": [)";
  for (int i = 0; i < kActions; ++i) text += (i ? "," : "") + std::string(kEvents[i % 5]);
  return text + R"(], "Guid": "g", "MacroName": "m", "Version": 64})";
}

// The panel over its own folder of one macro, selected in the name list.
struct Panel : macropanel::HeadlessPanel {
  Panel() : HeadlessPanel(TQ580_SKIN_DIR, 1000, 600), folder(UserFolder()) {
    std::ofstream(folder + "macro.config") << R"({"MacroInfo": [{"MacroName": "m", "Guid": "g"}]})";
    std::ofstream(folder + "g.mac") << MacroFile();
    Load(folder);
    Names()->SelectItem(0, false, false);
  }
  ~Panel() { std::filesystem::remove_all(folder); }

  std::string folder;
};

void BM_SelectMacro250(benchmark::State& state) {
  Panel p;
  for (auto _ : state) {
    p.panel->SelectMacro();
    p.manager.UpdateLayout();
  }
  if (p.Actions()->GetCount() != kActions) state.SkipWithError("the macro did not load whole");
}
BENCHMARK(BM_SelectMacro250)->Unit(benchmark::kMillisecond);

void BM_SaveMacro250(benchmark::State& state) {
  Panel p;
  p.panel->SelectMacro();
  for (auto _ : state) p.panel->SaveMacro();
}
BENCHMARK(BM_SaveMacro250)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  unsetenv("TQ580_TRACE");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
