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

#include "controls/RegisterControls.h"
#include "device/IMacroPanel.h"
#include "dui/control/CListUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/RegisterPanels.h"
#include "tests/panels/MacroPanelMarkup.h"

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

struct Panel {
  Panel() : folder(UserFolder()) {
    RegisterCustomControls();
    RegisterPanelControls();
    CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
    std::ofstream(folder + "macro.config") << R"({"MacroInfo": [{"MacroName": "m", "Guid": "g"}]})";
    std::ofstream(folder + "g.mac") << MacroFile();
    CDialogBuilder builder;
    root = builder.Create(CDuiString(macropanel::Markup(TQ580_SKIN_DIR)), nullptr, &callback,
                          &manager);
    if (root == nullptr) std::abort();
    manager.AttachDialog(root);
    manager.SetClientSize({1000, 600});
    manager.UpdateLayout();
    panel = dynamic_cast<CMacroControlUI*>(manager.FindControl("MacroControlItem"));
    panel->SetDataFolder(folder.c_str());
    panel->LoadMacroList();
    names = dynamic_cast<CListUI*>(manager.FindControl("macro_name_list"));
    actions = dynamic_cast<CListUI*>(manager.FindControl("macro_action_list"));
    names->SelectItem(0, false, false);
  }

  ~Panel() {
    std::filesystem::remove_all(folder);
  }

  std::string folder;
  macropanel::BuilderCallback callback;
  CPaintManagerUI manager;
  CControlUI* root = nullptr;
  CMacroControlUI* panel = nullptr;
  CListUI* names = nullptr;
  CListUI* actions = nullptr;
};

void BM_SelectMacro250(benchmark::State& state) {
  Panel p;
  for (auto _ : state) {
    p.panel->SelectMacro();
    p.manager.UpdateLayout();
  }
  if (p.actions->GetCount() != kActions) state.SkipWithError("the macro did not load whole");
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
