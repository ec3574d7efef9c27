#include "panels/CDeviceHook.h"

#include <memory>
#include <vector>

#include "platform/input/InputCapture.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/trace/DebugOutput.h"

namespace {

using platform::input::InputCapture;

// Registered here as in every module that uses them: the hook and mouse
// names, in their order.
constexpr const char* kHookAndMouseNames[] = {
    "WM_HOOK_KEY_SINGLEKEY_MSG",       "WM_HOOK_KEY_HITKEY_MSG",
    "WM_HOOK_KEY_KBMACRO_MSG",         "WM_HOOK_KEY_MSMACRO_MSG",
    "WM_HOOK_KEY_KBMACROSINGLE_MSG",   "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_KBMACROLATER_MSG",    "WM_HOOK_MOU_SINGLEKEY_MSG",
    "WM_HOOK_MOU_HITKEY_MSG",          "WM_HOOK_MOU_KBMACRO_MSG",
    "WM_HOOK_MOU_MSMACRO_MSG",         "WM_HOOK_KEY_MSMACROSINGLE_MSG",
    "WM_HOOK_KEY_MSMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",   "UWM_MOUSELBUTTONUP_USER_MSG",
    "UWM_MOUSELBUTTONDOWN_USER_MSG",   "UWM_MOUSERBUTTONUP_USER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",   "UWM_MOUSEMOVE_USER_MSG",
};
[[maybe_unused]] const bool g_registered = [] {
  for (const char* name : kHookAndMouseNames) RegisterWindowMessageW(name);
  return true;
}();

struct ModeMessage {
  int mode;
  const char* name;
};

// Tested in this order; a mode of several bits takes the first that matches.
constexpr ModeMessage kKeyboardMessages[] = {
    {HOOK_KEY_KBMACRO, "WM_HOOK_KEY_KBMACRO_MSG"},
    {HOOK_KEY_KBMACROPREVIOUS, "WM_HOOK_KEY_KBMACROPREVIOUS_MSG"},
    {HOOK_KEY_KBMACROLATER, "WM_HOOK_KEY_KBMACROLATER_MSG"},
    {HOOK_KEY_KBMACROSINGLE, "WM_HOOK_KEY_KBMACROSINGLE_MSG"},
    {HOOK_MOU_KBMACRO, "WM_HOOK_MOU_KBMACRO_MSG"},
    {HOOK_KEY_SINGLEKEY, "WM_HOOK_KEY_SINGLEKEY_MSG"},
    {HOOK_MOU_SINGLEKEY, "WM_HOOK_MOU_SINGLEKEY_MSG"},
    {HOOK_KEY_HITKEY, "WM_HOOK_KEY_HITKEY_MSG"},
    {HOOK_MOU_HITKEY, "WM_HOOK_MOU_HITKEY_MSG"},
};
constexpr ModeMessage kMouseMessages[] = {
    {HOOK_KEY_KBMACRO, "WM_HOOK_KEY_MSMACRO_MSG"},
    {HOOK_KEY_KBMACROPREVIOUS, "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
    {HOOK_KEY_KBMACROLATER, "WM_HOOK_KEY_MSMACROLATER_MSG"},
    {HOOK_KEY_KBMACROSINGLE, "WM_HOOK_KEY_MSMACROSINGLE_MSG"},
};

template <size_t N>
UINT MessageFor(const ModeMessage (&table)[N], int mode) {
  for (const ModeMessage& row : table)
    if (mode & row.mode) return RegisterWindowMessageW(row.name);
  return 0;
}

struct HookState {
  int mode = 0;
  HWND target = nullptr;
  bool keyboardOn = false;
  bool libraryOn = false;
  bool global = true;
  std::unique_ptr<InputCapture> capture;
  // Captures stopped from inside one of their own sinks: they must outlive
  // that call, and go at the next install or removal.
  std::vector<std::unique_ptr<InputCapture>> stopped;
  int delivering = 0;
};

HookState& State() {
  static HookState state;
  return state;
}

void StopCapture(HookState& state) {
  if (state.capture) {
    state.capture->Stop();
    state.stopped.push_back(std::move(state.capture));
  }
  if (state.delivering == 0) state.stopped.clear();
  state.keyboardOn = false;
  state.libraryOn = false;
}

LRESULT DeliverKey(int code, WPARAM message, KBDLLHOOKSTRUCT& record) {
  HookState& state = State();
  ++state.delivering;
  const LRESULT result =
      CDeviceHook::KeyboardProc(code, message, reinterpret_cast<LPARAM>(&record));
  --state.delivering;
  return result;
}

void DeliverButton(WPARAM message, MOUSEHOOKSTRUCTEX& record) {
  HookState& state = State();
  ++state.delivering;
  CDeviceHook::MouseProc(message, record);
  --state.delivering;
}

}  // namespace

CDeviceHook::~CDeviceHook() { Remove(); }

int CDeviceHook::Install(int mode, HWND target, bool keyboardHook, bool libraryHook) {
  if (!platform::IsUiThread()) {
    DebugOutput("input hook: Install off the UI thread is refused\n");
    return 0;
  }
  HookState& state = State();
  // Whatever runs stops, with whatever target it was started for.
  StopCapture(state);
  std::unique_ptr<InputCapture> capture;
  if (keyboardHook) {
    capture = platform::input::MakeInputCapture();
    if (!capture || !capture->StartKeyboard(DeliverKey)) {
      DebugOutput("input hook: the keyboard capture did not start\n");
      if (capture) {
        capture->Stop();
        state.stopped.push_back(std::move(capture));
        if (state.delivering == 0) state.stopped.clear();
      }
      return 0;
    }
  }
  if (libraryHook) {
    if (!capture) capture = platform::input::MakeInputCapture();
    if (capture) state.libraryOn = capture->StartMouse(DeliverButton);
  }
  state.keyboardOn = keyboardHook;
  if (capture) state.global = capture->IsGlobal();
  state.capture = std::move(capture);
  state.mode = mode;
  state.target = target;
  return 1;
}

int CDeviceHook::Remove() {
  HookState& state = State();
  if (!state.capture && state.stopped.empty()) return 0;
  if (!platform::IsUiThread()) {
    DebugOutput("input hook: Remove off the UI thread is refused\n");
    return 0;
  }
  const bool keyboard = state.capture && state.keyboardOn && state.capture->Stop();
  StopCapture(state);
  return keyboard ? 1 : 0;
}

LRESULT CDeviceHook::KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  const HookState& state = State();
  if (code == HC_ACTION) {
    if (const UINT message = MessageFor(kKeyboardMessages, state.mode))
      ::SendMessageW(state.target, message, wParam, lParam);
  }
  const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  if (record && IsLockKey(record->vkCode)) return 0;  // passed on
  return 1;
}

void CDeviceHook::MouseProc(WPARAM message, MOUSEHOOKSTRUCTEX& record) {
  const HookState& state = State();
  if (const UINT hookMessage = MessageFor(kMouseMessages, state.mode))
    ::SendMessageW(state.target, hookMessage, message, reinterpret_cast<LPARAM>(&record));
}

bool CDeviceHook::IsGlobalCapture() { return State().global; }
int CDeviceHook::GetMode() { return State().mode; }
HWND CDeviceHook::GetTarget() { return State().target; }
bool CDeviceHook::IsKeyboardHookOn() { return State().keyboardOn; }
bool CDeviceHook::IsLibraryHookOn() { return State().libraryOn; }
