// CMainWnd's window messages: the hub and what it hands each message to.
#include <algorithm>
#include <cstring>
#include <optional>

#include "app/CMainWnd.h"
#include "dui/core/CControlUI.h"
#include "dui/window/CMenuWnd.h"
#include "messages/AppMessages.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CBasicProfiledata.h"
#include "storage/ShellServices.h"

using namespace DuiLib;

namespace {

std::string Hex(uintptr_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
  return text;
}

// Messages that still pass while the gate is closed: a device the discovery
// thread already changed must reach its page, or it stays dead after resume;
// a tray that came or went must be known, or the window could end up hidden
// with no tray.
bool PassesClosedGate(UINT msg) {
  return msg == UWM_DEVICE_ARRIVED_MSG || msg == UWM_DEVICE_REMOVED_MSG ||
         msg == UWM_LINK_SWITCHED_MSG || msg == UWM_TRAY_HOST_MSG;
}

}  // namespace

LRESULT CMainWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = false;
  if (uMsg == WM_ACTIVATE) {
    m_nActive = m_nPointer = wParam != 0 ? 1 : 0;
    SetPointerOverWindowOnAllDevices();
  } else if (uMsg == WM_MOUSELEAVE || uMsg == WM_MOUSEHOVER) {
    const bool enter = uMsg == WM_MOUSEHOVER;
    DebugOutput(enter ? "鼠标移入" : "鼠标移出");
    if (!m_nActive) {
      m_nPointer = enter ? 1 : 0;
      SetPointerOverWindowOnAllDevices();
    }
  } else if (uMsg == UWM_INSTANCE_ACTIVATE_MSG && uMsg != 0) {
    DebugOutput("软件标示 " + std::to_string(uMsg) + "，" + Hex(wParam) + "d" + Hex(lParam) + "d");
    UpdateNoDeviceView();
  } else if (uMsg == UWM_UPDATER_PROGRESS_MSG && uMsg != 0) {
    if (m_hSettingsWnd) ::PostMessageW(m_hSettingsWnd, uMsg, wParam, lParam);
  } else if (uMsg == UWM_SET_LIGHT_CONTROL_MSG && uMsg != 0) {
    if (wParam == 1) {
      if (lParam == 0 || lParam == 1) SetControlLightFlag(static_cast<int>(lParam));
      SetControlLightOnAllDevices();
    }
  } else if (uMsg == UWM_WORKTOOL_QUERY_MSG && uMsg != 0) {
    SendWorkToolReport();
  }

  if (uMsg == WM_DESTROY) {
    DebugOutput("退出测试");
    // Every change waiting to be saved reaches its file before the pages go.
    CBasicProfiledata::FlushAllSaves();
    // A send no longer reaches a window in WM_DESTROY: the handler is called.
    if (m_bKeyCaptureHook) {
      m_bKeyCaptureHook = false;
      OnHookControl(0);
    }
    StopWorkerThreads();
    PostQuitMessage(0);
    bHandled = true;
    return 0;
  }
  if (uMsg == WM_POWERBROADCAST) {
    if (wParam == PBT_APMRESUMEAUTOMATIC) {
      m_bGateOpen = true;
      SetControlLightOnAllDevices();
    } else if (wParam == PBT_APMSUSPEND) {
      m_bGateOpen = false;
      CBasicProfiledata::FlushAllSaves();
      // The pages get 0 here; the flag itself stays for the resume.
      SetControlLightOnAllDevices();
    }
  }
  if (!m_bGateOpen && !PassesClosedGate(uMsg)) {
    if (uMsg == UWM_MENU_CLICK_MSG && wParam)
      CPaintManagerUI::DeletePtr(reinterpret_cast<MenuCmd*>(wParam));
    return 0;
  }

  if (IsHookMessage(uMsg)) {
    if (uMsg == WM_HOOK_KEY_MSMACRO_MSG) DebugOutput("WM_HOOK_KEY_MSMACRO");
    OnHookMessage(uMsg, wParam, lParam);
    return 0;
  }
  if (IsGameMessage(uMsg)) {
    OnGameEvent(uMsg, wParam, lParam);
    return 0;
  }

  switch (uMsg) {
    case UWM_DEVICE_ARRIVED_MSG:
      bHandled = true;
      return OnDeviceArrived(wParam, lParam);
    case UWM_DEVICE_REMOVED_MSG:
      bHandled = true;
      return OnDeviceRemoved(wParam, lParam);
    case UWM_SHOW_SETTINGS_MSG:
      OpenSettingsWindow(1);
      return 0;
    case UWM_UPDATE_CHECKED_MSG:
      if (m_pSetBtn) m_pSetBtn->SetAttribute("foreimage", "");
      return 0;
    case UWM_LINK_SWITCHED_MSG:
      OnLinkSwitched(wParam, lParam);
      return 0;
    case UWM_IGNORED_D02_MSG:
      return 0;
    case UWM_LANGUAGE_CHANGED_MSG:
      HandleLanguageChanged(wParam);
      return 0;
    case UWM_SHOW_SETTING_PROGRESS_MSG:
      if (CControlUI* progress = m_pm.FindControl(skin::main_xml::setting_progress))
        progress->SetVisible(true);
      return 0;
    case UWM_HOOK_CONTROL_MSG:
      // Whoever removes the hook ends the key capture too: the edit's next
      // focus installs it again, and its loss sends nothing more.
      if (wParam == 0) m_bKeyCaptureHook = false;
      OnHookControl(wParam);
      return 0;
    case UWM_TRAY_NOTIFY_MSG:
      if (lParam == WM_LBUTTONUP)
        ToggleFromTray();
      else if (lParam == WM_RBUTTONUP)
        SetTimer(TIMER_TRAY_MENU, 10);
      return 0;
    case UWM_TRAY_HOST_MSG:
      OnTrayHostChanged(wParam != 0);
      return 0;
    case UWM_NO_SYSTEM_SETTINGS_MSG:
      ShowShellMessageBox(m_hWnd, nullptr,
                          wParam == 0 ? "message_text_no_keyboard_settings"
                                      : "message_text_no_mouse_settings",
                          m_nDPI, true, 0);
      return 0;
    case UWM_MENU_CLICK_MSG:
      HandleMenuClick(wParam);
      bHandled = true;
      return 0;
    case UWM_DPI_NOTICE_MSG:
      DebugOutput("界面 DPI 1发生变化");
      return 0;
    case WM_DPICHANGED: {
      m_pm.SetDPI(LOWORD(wParam));
      m_pm.ResetDPIAssets();
      if (const auto* suggested = reinterpret_cast<const RECT*>(lParam); suggested && GetHost()) {
        GetHost()->SetClientSize(
            {suggested->right - suggested->left, suggested->bottom - suggested->top});
        m_pm.SetClientSize(GetHost()->GetClientSize());
      }
      CenterWindow();
      if (CControlUI* root = m_pm.GetRoot()) root->NeedUpdate();
      DebugOutput("界面 DPI 发生变化");
      return 0;
    }
    case WM_TIMER:
      return OnTimer(static_cast<UINT>(wParam));
    case WM_COPYDATA:
      HandleCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return 0;
    case WM_DISPLAYCHANGE:
      DebugOutput("显示器分辨率发生变化");
      m_bDisplayChanged = true;
      ApplyWindowPlacement();
      return 0;
    default:
      return 0;
  }
}

void CMainWnd::HandleCopyData(const COPYDATASTRUCT* data) {
  if (!data || data->cbData == 0 || !data->lpData) return;
  if (data->dwData == COPYDATA_SPECTRUM) {
    m_music.ReceiveSpectrum(data->lpData, data->cbData);
    OnAudioSpectrum();
  } else if (data->dwData == COPYDATA_MUSIC_BANDS) {
    m_music.ReceiveBands(data->lpData, data->cbData);
    OnHostColorData();
  }
}

void CMainWnd::HandleMenuClick(WPARAM wParam) {
  if (!wParam) return;
  auto* record = reinterpret_cast<MenuCmd*>(wParam);
  const CDuiString name = record->szName;
  const CDuiString userData = record->szUserData;
  const CDuiString text = record->szText;
  CPaintManagerUI::DeletePtr(record);
  if (name == "exit") {
    CloseChildWindows();
    PostMessage(WM_CLOSE);
    return;
  }
  OnMenuCommand(name, userData, text);
}

void CMainWnd::HandleLanguageChanged(WPARAM wParam) {
  const std::optional<int> previous = m_language.Choose(wParam);
  if (!previous) return;
  RebuildProfileNames(*previous, m_language.Current());
  ApplyLanguage(m_language.Current());
  ShowAllKeyAssignments();
}
