// CMainWnd and the input hook: installing and removing it, and routing its
// messages to their handlers.
#include "app/CMainWnd.h"
#include "messages/AppMessages.h"

namespace {

struct HookRoute {
  const UINT* message;
  void (CMainWnd::*handler)(WPARAM, LPARAM);
};

// The messages without a row (the hit-key and mouse-mode ones) are ignored.
const HookRoute kHookRoutes[] = {
    {&WM_HOOK_KEY_SINGLEKEY_MSG, &CMainWnd::OnHookSingleKey},
    {&WM_HOOK_KEY_KBMACRO_MSG, &CMainWnd::OnHookKbMacro},
    {&WM_HOOK_KEY_KBMACROPREVIOUS_MSG, &CMainWnd::OnHookKbMacroPrevious},
    {&WM_HOOK_KEY_KBMACROLATER_MSG, &CMainWnd::OnHookKbMacroLater},
    {&WM_HOOK_KEY_KBMACROSINGLE_MSG, &CMainWnd::OnHookKbMacroSingle},
    {&WM_HOOK_KEY_MSMACRO_MSG, &CMainWnd::OnHookMsMacro},
    {&WM_HOOK_KEY_MSMACROPREVIOUS_MSG, &CMainWnd::OnHookMsMacroPrevious},
    {&WM_HOOK_KEY_MSMACROLATER_MSG, &CMainWnd::OnHookMsMacroLater},
    {&WM_HOOK_KEY_MSMACROSINGLE_MSG, &CMainWnd::OnHookMsMacroSingle},
};

}  // namespace

void CMainWnd::OnHookControl(WPARAM wParam) {
  // A recording whose hook is replaced or removed (its device lost, say)
  // ends on its own panel, saved.
  if (wParam == 0 || wParam == 1) m_macros.EndMacroRecording();
  if (wParam == 1)
    m_hook.Install(HOOK_KEY_SINGLEKEY, GetHWND(), true, true);
  else if (wParam == 0)
    m_hook.Remove();
}

void CMainWnd::OnHookMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  for (const HookRoute& route : kHookRoutes) {
    if (*route.message == msg) {
      (this->*route.handler)(wParam, lParam);
      return;
    }
  }
}

void CMainWnd::RemoveInputHookOnHide() {
  if (!CDeviceHook::IsKeyboardHookOn() && !CDeviceHook::IsLibraryHookOn()) return;
  constexpr int kRecordingModes =
      HOOK_KEY_KBMACRO | HOOK_KEY_KBMACROPREVIOUS | HOOK_KEY_KBMACROLATER | HOOK_KEY_KBMACROSINGLE;
  if (CDeviceHook::GetMode() & kRecordingModes) {
    // As the stop button does.
    OnMacroStopRecordClicked();
    SetDeviceSwitchingEnabled(0, 0);
  }
  SendMessage(UWM_HOOK_CONTROL_MSG, 0, 0);
}
