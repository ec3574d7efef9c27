// Any bytes as a macro file, loaded into the macro panel's action rows (a
// headless panel built from the program's MacroControl.xml), saved, and
// loaded again: the second load must show the same rows, and every event must
// give its device form. The panel's folder lies on tmpfs and goes at exit.
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "device/keys/MacroImage.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListUI.h"
#include "panels/CMacroControlUI.h"
#include "platform/trace/DebugOutput.h"
#include "storage/ShellServices.h"
#include "tests/panels/HeadlessMacroPanel.h"

namespace {

using namespace DuiLib;

// One macro "m" with the Guid "g" in a private folder, selected.
struct Harness : macropanel::HeadlessPanel {
  Harness() : HeadlessPanel(TQ580_SKIN_DIR, 800, 600) {
    char pattern[] = "/dev/shm/tq580-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) abort();
    folder = std::string(pattern) + "/";
    macroFile = folder + "g.mac";
    std::ofstream(folder + "macro.config") << R"({"MacroInfo": [{"MacroName": "m", "Guid": "g"}]})";
    actions = Actions();
    Load(folder);
    Names()->SelectItem(0, false, false);
    SetMessageBoxHook(
        [](HWND, const CDuiString*, const CDuiString&, int, bool, int) { return 1u; });
  }

  // What each row shows and stores: key label, action label, delay, action text.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < actions->GetCount(); ++i) {
      auto* row = dynamic_cast<CListContainerElementUI*>(actions->GetItemAt(i));
      if (row == nullptr || row->GetCount() != 3) abort();
      auto* key = dynamic_cast<CLabelUI*>(row->GetItemAt(0));
      key->SetResourceText(false);
      rows.push_back(key->GetText().str() + "|" + row->GetItemAt(1)->GetText().str() + "|" +
                     row->GetItemAt(2)->GetText().str() + "|" + row->GetUserData().str());
      key->SetResourceText(true);
    }
    return rows;
  }

  std::string folder;
  std::string macroFile;
  CListUI* actions = nullptr;
};

Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  unsetenv("TQ580_TRACE");
  platform::SetTraceSink([](std::string_view) {});
  harness = new Harness;
  // libFuzzer ends by exit(); the folder goes then, with every file a save left.
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(harness->folder, error);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(harness->macroFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<Json::Value> events = ReadMacroEvents(harness->macroFile.c_str());
  for (const Json::Value& event : events) {
    uint8_t form[4];
    MacroEventFromJson(event, form);
    if (((form[0] | form[1] << 8) !=
         ReadMacroDelay(event.isObject() ? event["Delay"] : Json::Value())))
      abort();
  }

  harness->panel->SelectMacro();
  const std::vector<std::string> loaded = harness->Rows();
  if (loaded.size() != events.size()) abort();
  harness->panel->SaveMacro();
  const std::vector<std::string> saved = harness->Rows();
  harness->panel->SelectMacro();
  const std::vector<std::string> reloaded = harness->Rows();
  if (reloaded != saved) {
    for (size_t i = 0; i < std::min(saved.size(), reloaded.size()); ++i)
      if (saved[i] != reloaded[i])
        fprintf(stderr, "row %zu\n saved:    %s\n reloaded: %s\n", i, saved[i].c_str(),
                reloaded[i].c_str());
    fprintf(stderr, "rows saved %zu, reloaded %zu\n", saved.size(), reloaded.size());
    abort();
  }
  // Labels and delays survive the save unchanged.
  for (size_t i = 0; i < loaded.size(); ++i) {
    const auto shown = [](const std::string& row) {
      size_t bar = row.find('|');
      bar = row.find('|', bar + 1);
      bar = row.find('|', bar + 1);
      return row.substr(0, bar);
    };
    if (shown(loaded[i]) != shown(reloaded[i])) abort();
  }
  return 0;
}
