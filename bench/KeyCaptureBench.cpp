// A key captured for the key panel on the real main window (offscreen
// platform, the simulated keyboard and mouse on their cables, profiles on
// tmpfs, trace off): from the hook's key message to the key list changed and
// every key's text relabelled (126 keyboard keys, 11 mouse buttons).
#include <benchmark/benchmark.h>

#include "bench/OffscreenProgramMain.h"
#include "bench/SimulatedMainWindow.h"
#include "device/keys/KeyGroup.h"
#include "dui/control/CComboUI.h"
#include "panels/CKeySetControlUI.h"
#include "platform/input/HookRecords.h"
#include "platform/message/WindowMessages.h"

namespace {

struct Program : SimulatedMainWindow {
  Program() : SimulatedMainWindow({DEVKIND_MOUSE, DEVKIND_KEYBOARD}) {
    for (int kind : Kinds()) {
      Page(kind)->SaveProfile();
      Page(kind)->SelectFunctionTab(2);
    }
  }
  // Selects the device, clicks a key and chooses the keyboard-key function.
  CKeySetControlUI* Prepare(int kind, int key) {
    Select(kind);
    window->OnKeyButtonClick(key);
    auto* panel = dynamic_cast<CKeySetControlUI*>(
        Page(kind)->FindSubControl("KeySetControlItem"));
    auto* functions =
        static_cast<DuiLib::CComboUI*>(panel->FindSubControl("keyset_function_combo"));
    functions->SelectItem(panel->FindFunctionItem(KEYFUNC_KEYBOARD));
    panel->SelectModifierOption(1);
    return panel;
  }
  void Capture(DWORD scanCode) {
    KBDLLHOOKSTRUCT record;
    record.scanCode = scanCode;
    window->OnHookSingleKey(WM_KEYDOWN, reinterpret_cast<LPARAM>(&record));
  }
};

Program* program = nullptr;

// A and B alternately, with the Ctrl option: encoded, stored, every key relabelled.
void CaptureOn(benchmark::State& state, int kind, int key) {
  program->Prepare(kind, key);
  bool a = true;
  for (auto _ : state) {
    program->Capture(a ? 0x1E : 0x30);
    a = !a;
  }
}

void BM_KeyboardCapturedKeyToTexts(benchmark::State& state) { CaptureOn(state, DEVKIND_KEYBOARD, 12); }
BENCHMARK(BM_KeyboardCapturedKeyToTexts)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_MouseCapturedKeyToTexts(benchmark::State& state) { CaptureOn(state, DEVKIND_MOUSE, 3); }
BENCHMARK(BM_MouseCapturedKeyToTexts)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenProgramBenchmarks(argc, argv, "keycapture", program);
}
