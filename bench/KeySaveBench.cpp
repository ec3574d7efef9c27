#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/SimulatedKeyboardPage.h"
#include "dui/core/CResourceManager.h"

namespace {

constexpr int kMacros = 20;
constexpr int kEventsPerMacro = 20;

// The English texts and 20 macros of 20 events each in the user's folder.
void PrepareMacros(sim::SimKeyboard&, const std::string& folder) {
  DuiLib::CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
  DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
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

// The keyboard page with the repeat-delay texts and the hidden language
// label, keys 0-19 on the 20 macros.
class KeyedKeyboard : public SimulatedKeyboardPage {
 public:
  KeyedKeyboard()
      : SimulatedKeyboardPage(
            KeyboardPageMarkup("<Label name=\"repeat_delay_time_label1\"/>"
                               "<RichEdit name=\"repeat_input_richedit\"/>"
                               "<Label name=\"text_test\" visible=\"false\" resourcetext=\"true\"/>"),
            nullptr, PrepareMacros) {
    // The pause before EndSession lets real firmware settle; it waits, it does not compute.
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    page().commandTransport.SetTimeouts(timeouts);
    std::vector<KeyListEntry> keys = page().GetKeyAssignments();
    if (keys.size() < static_cast<size_t>(kMacros)) {
      std::fprintf(stderr, "no keyboard template beside the program\n");
      std::exit(1);
    }
    for (int i = 0; i < kMacros; ++i) {
      keys[static_cast<size_t>(i)].current = {static_cast<uint16_t>(i), 0x70,
                                              static_cast<uint8_t>(i), 0};
    }
    page().SetKeyAssignments(keys);
  }
  bool MacrosArrived() { return device().MacroImage().complete; }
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
