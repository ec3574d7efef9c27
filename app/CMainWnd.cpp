#include "app/CMainWnd.h"

#include "controls/RegisterControls.h"
#include "messages/AppMessages.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/RegisterPanels.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/window/CMenuWnd.h"
#include "music/AudioRecorder.h"
#include "platform/message/Broadcast.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/paths/DataFolders.h"
#include "platform/timer/Timers.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/ShellServices.h"

using namespace DuiLib;

namespace {

constexpr int kPlacedWidth = 1000;
constexpr int kPlacedHeight = 640;
constexpr UINT kIconResource = 107;

}  // namespace

CMainPage::CMainPage() {
  for (const char* type : {DUI_MSGTYPE_CLICK, DUI_MSGTYPE_SELECTCHANGED, DUI_MSGTYPE_ITEMCLICK})
    AddNotifyHandler(type, [](TNotifyUI&) {});
}

CMainWnd::CMainWnd() {
  AddVirtualWnd("mainpage", &m_mainPage);
  AddNotifyHandler(DUI_MSGTYPE_ITEMACTIVATE, [this](TNotifyUI& msg) { OnItemActivate(msg); });
  AddNotifyHandler(DUI_MSGTYPE_SETFOCUS, [this](TNotifyUI& msg) { OnEditSetFocus(msg); });
}

CMainWnd::~CMainWnd() {
  // Normally done at WM_DESTROY; here for a window that never got that far.
  StopWorkerThreads();
  CMenuWnd::DestroyMenu();
  m_pTrayMenu = m_pActionMenu = nullptr;
  RemoveVirtualWnd("mainpage");
  CResourceManager::GetInstance()->SetTextQueryInterface(nullptr);
  m_devices.DestroyAllDeviceUIs();
  if (m_hWnd && platform::GetMainWindow() == m_hWnd) platform::SetMainWindow(nullptr);
}

void CMainWnd::InitWindow() {
  DebugOutput("InitWindow");
  CResourceManager::GetInstance()->SetTextQueryInterface(this);
  CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
  GetSkinChangeObserver().AddReceiver(this);
  m_pCloseBtn = m_pm.FindControl(skin::main_xml::closebtn);
  m_pMaxBtn = m_pm.FindControl(skin::main_xml::maxbtn);
  m_pRestoreBtn = m_pm.FindControl(skin::main_xml::restorebtn);
  m_pMinBtn = m_pm.FindControl(skin::main_xml::minbtn);
  m_pSkinBtn = m_pm.FindControl(skin::main_xml::skinbtn);
  m_pGameModeBtn = m_pm.FindControl(skin::main_xml::gamemodebtn);
  m_pCloudBtn = m_pm.FindControl(skin::main_xml::cloudbtn);
  m_pSmartEyesBtn = m_pm.FindControl(skin::main_xml::smarteyesbtn);
  m_pSetBtn = m_pm.FindControl(skin::main_xml::setbtn);
  platform::SetMainWindow(m_hWnd);
  SetIcon(kIconResource);
  m_tray = MakeTrayIcon();
  m_bTrayIcon = m_tray->CreateTrayIcon(m_hWnd, kIconResource, "TQ580", UWM_TRAY_NOTIFY_MSG,
                                       UWM_TRAY_HOST_MSG);
  if (!m_bTrayIcon) DebugOutput("tray: no tray host; the close button minimises the window\n");
  UpdateCloseButtonTip();
  platform::PostOnDisplayChange(m_hWnd, WM_DISPLAYCHANGE);
  m_power.Start(m_hWnd);
}

void CMainWnd::OnWindowInit() {
  AdmitFilteredMessages();
  BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, UWM_LIGHT_CONTROL_STATE_MSG, 1, 1);
  ApplyLanguage(m_language.ChooseStored());
  m_devices.Discovery().LoadEntries();
  // Every page exists before a thread can look at the lists.
  m_devices.CreateAllDeviceUIs();
  const platform::ScreenGeometry screen = platform::PrimaryScreenGeometry();
  SetMainScreenSize(screen.full.Width(), screen.full.Height());
  // The window has its size for the monitor before anything first shows it
  // (a device that arrives at once does), so no compositor maps it smaller.
  ApplyWindowPlacement();
  ShowWindow(false);
  for (int slot = 0; slot < kMainThreadSlots; ++slot) {
    m_stopEvents[slot] = std::make_unique<platform::Event>(true);
    m_threadParams[slot] =
        std::make_unique<ThreadParam>(ThreadParam{this, m_stopEvents[slot].get()});
  }
  m_threads[kDiscoveryThreadSlot] = std::make_unique<platform::WorkerThread>();
  m_threads[kDiscoveryThreadSlot]->Start(
      "discovery",
      [this, p = m_threadParams[kDiscoveryThreadSlot].get()] { DeviceScanThreadProc(p); },
      m_stopEvents[kDiscoveryThreadSlot].get());
  m_threads[kLightSyncThreadSlot] = std::make_unique<platform::WorkerThread>();
  m_threads[kLightSyncThreadSlot]->Start(
      "light-sync", [this, p = m_threadParams[kLightSyncThreadSlot].get()] { LightSyncThreadProc(p); },
      m_stopEvents[kLightSyncThreadSlot].get());
  SetTimer(TIMER_SHOW_MAIN_WINDOW, 100);
  LoadAudioStyles();
}

LRESULT CMainWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  m_macros.EndMacroRecording();  // what was recorded is saved
  m_hook.Remove();
  if (m_tray) m_tray->DeleteTrayIcon();
  m_bTrayIcon = false;
  if (platform::GetMainWindow() == m_hWnd) platform::SetMainWindow(nullptr);
  PostQuitMessage(0);
  bHandled = false;  // the hub sees WM_DESTROY too
  return 0;
}

void CMainWnd::StopWorkerThreads() {
  if (m_hWnd) ShowWindow(false);
  // Music capture ends (its thread joined, its windows freed) while the
  // message loop still runs.
  CAudioRecorImpl::GetInstance()->Command(CAudioRecorImpl::kCommandMagic, CAudioRecorImpl::kStop, 0);
  for (auto& stop : m_stopEvents)
    if (stop) stop->Set();
  for (int slot = 0; slot < kMainThreadSlots; ++slot) {
    if (!m_threads[slot]) continue;
    // Threads are joined, never terminated: a late one is reported and waited for.
    const bool inTime = m_threads[slot]->JoinFor(
        kThreadStopBoundMs, [] { DebugOutput("所有对象处于非激发状态，超时\n"); });
    if (inTime) DebugOutput("所有对象处于激发状态\n");
  }
  m_settingsLauncher.JoinFor(kThreadStopBoundMs);
  for (int slot = 0; slot < kMainThreadSlots; ++slot) {
    m_threads[slot].reset();
    m_threadParams[slot].reset();
    m_stopEvents[slot].reset();
  }
  m_power.Stop();
  platform::PostOnDisplayChange(nullptr, 0);
}

LRESULT CMainWnd::OnTimer(UINT id) {
  KillTimer(id);
  switch (id) {
    case TIMER_SHOW_MAIN_WINDOW:
      ApplyWindowPlacement();
      if (CControlUI* root = m_pm.GetRoot()) root->Invalidate();
      StartMusicCapture();
      break;
    case TIMER_TRAY_MENU:
      ShowTrayMenu();
      break;
    case TIMER_APPLY_PROFILE:
      ApplySelectedProfile();
      m_profiles.ClearPick();
      break;
    case TIMER_GAME_EVENT_RESTORE:
      m_gameAndSync.RestoreAfterGameEvent();
      break;
    case TIMER_GAME_LIGHTING_WRITE:
      m_gameAndSync.WriteDueGameLighting();
      break;
    default:
      m_devices.OnTimer(id);
      break;
  }
  return 0;
}

void CMainWnd::ApplyWindowPlacement() {
  IWindowHost* host = GetHost();
  if (!host) return;
  const bool visible = IsWindowVisible() && !host->IsMinimized();
  // Without a tray icon a hidden window could not be reached again: one the
  // user minimised (during the start, too) is placed and stays minimised.
  const bool keepMinimized = !m_bTrayIcon && IsWindowVisible() && host->IsMinimized();
  // Restoring a hidden window leaves it hidden: the host only changes its state.
  if (!visible && !keepMinimized) SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  m_nDPI = PrimaryScreenDpi();
  // Sizes are layout units at 96 DPI; the host scales the window by its DPI.
  // A window already at its DPI keeps its size throughout: a shown window
  // never passes through its 96 DPI size.
  if (m_pm.GetDPIObj()->GetDPI() != m_nDPI) {
    CPaintManagerUI::SetAllDPI(96);
    host->SetClientSize({kPlacedWidth, kPlacedHeight});
    m_pm.SetClientSize(host->GetClientSize());
    CPaintManagerUI::SetAllDPI(m_nDPI);
  }
  host->SetClientSize({kPlacedWidth, kPlacedHeight});
  CenterWindow();
  if (!keepMinimized) ShowWindow(visible, false);
}

std::string CMainWnd::GetDefaultDataFolder() const { return platform::GetDefaultDataFolder(); }
std::string CMainWnd::GetUserDataFolder() const { return platform::GetUserDataFolder(); }

void CMainWnd::OnLanguageApplied() {
  if (m_tray) m_tray->UpdateMenuTexts();
  for (HWND child : {m_hSettingsWnd, m_hAboutWnd, m_hMusicWnd})
    if (child) ::SendMessage(child, UWM_LANGUAGE_CHANGED_MSG, 0, 0);
}

void CMainWnd::BringToFront() {
  ShowWindow(true, true);
  CWindowWnd::BringToFront();
}

void CMainWnd::ShowNoDeviceView(bool noDevice) {
  if (CControlUI* view = m_pm.FindControl(skin::main_xml::No_device_Link))
    view->SetVisible(noDevice);
  if (CControlUI* strips = m_pm.FindControl(skin::main_xml::device_power_switch))
    strips->SetVisible(!noDevice);
}

void CMainWnd::UpdateNoDeviceView() {
  ShowNoDeviceView(!FindVisibleDeviceOptions());
  SetStatusPollPausedOnAllDevices(0);
  SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  BringToFront();
}

void CMainWnd::CloseChildWindows() {
  for (HWND child : {m_hSettingsWnd, m_hAboutWnd, m_hColorWnd, m_hMusicWnd})
    if (child && IsWindow(child)) ::SendMessage(child, WM_CLOSE, 0, 0);
}

void CMainWnd::CloseSettingsWindow() {
  if (m_hSettingsWnd) ::SendMessage(m_hSettingsWnd, WM_CLOSE, 0, 0);
}

void CMainWnd::HideToTray(bool pausePolling) {
  RemoveInputHookOnHide();
  if (m_bTrayIcon) {
    ShowWindow(false, true);
  } else {
    // Nothing is captured out of sight; a minimised window keeps its focus.
    SetKeyCaptureHook(false);
    // Without a tray icon a hidden window could not be reached again.
    DebugOutput("tray: no tray shows the icon; the window is minimised, not hidden\n");
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  }
  if (pausePolling) SetStatusPollPausedOnAllDevices(1);
}

void CMainWnd::ToggleFromTray() {
  ShowNoDeviceView(!FindVisibleDeviceOptions());
  CloseChildWindows();
  // Only a window the user is looking at hides; one shown behind others (or
  // inactive) comes forward instead.
  if (IsWindowVisible() && !GetHost()->IsMinimized() && m_nActive) {
    RemoveInputHookOnHide();
    ShowWindow(false, true);
    SetStatusPollPausedOnAllDevices(1);
    return;
  }
  // Restored first: a minimised window would count as hidden to the placement.
  SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  ShowWindow(true, true);
  ApplyWindowPlacement();
  BringToFront();
  if (CControlUI* root = m_pm.GetRoot()) {
    root->Invalidate();
    root->NeedUpdate();
  }
  SetStatusPollPausedOnAllDevices(0);
}

void CMainWnd::OnTrayHostChanged(bool present) {
  if (present == m_bTrayIcon || !m_tray) return;
  m_bTrayIcon = present;
  UpdateCloseButtonTip();
  if (present) {
    DebugOutput("tray: a tray host appeared; the close button hides the window\n");
    return;
  }
  DebugOutput("tray: no tray host; the close button minimises the window\n");
  if (IsWindowVisible()) return;
  // Out of sight with no tray to bring it back: shown minimised, as the close
  // button leaves it without a tray.
  ShowWindow(true, false);
  SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CMainWnd::UpdateCloseButtonTip() {
  if (m_pCloseBtn) m_pCloseBtn->SetToolTip(m_bTrayIcon ? "close_btn_tip_text" : "min_btn_tip_text");
}

void CMainWnd::GetTrayMenuPosition(const platform::ScreenGeometry& screen, POINT& point,
                                   DWORD& alignment) {
  const platform::ScreenRect& full = screen.full;
  const platform::ScreenRect& free = screen.available;
  if (free.top > full.top) {  // panel at the top
    point.y = free.top - full.top + 1;
    alignment = eMenuAlignment_Top | eMenuAlignment_Right;
  } else if (free.left > full.left) {  // at the left
    point.x = free.left - full.left + 1;
    alignment = eMenuAlignment_Left | eMenuAlignment_Bottom;
  } else if (free.bottom < full.bottom) {  // at the bottom
    point.y = free.bottom - 20;
    alignment = eMenuAlignment_Right | eMenuAlignment_Bottom;
  } else if (free.right < full.right) {  // at the right
    point.x = free.right - 1;
    alignment = eMenuAlignment_Right | eMenuAlignment_Bottom;
  } else {
    alignment = eMenuAlignment_Left | eMenuAlignment_Top;
  }
}

void CMainWnd::ShowTrayMenu() {
  if (m_pTrayMenu && CMenuWnd::IsMenuOpen(m_pTrayMenu)) CMenuWnd::DestroyMenu();
  m_pTrayMenu = nullptr;
  const platform::ScreenPoint cursor = platform::CursorPosition();
  POINT point{cursor.x, cursor.y};
  DWORD alignment = eMenuAlignment_Left | eMenuAlignment_Top;
  GetTrayMenuPosition(platform::PrimaryScreenGeometry(), point, alignment);
  m_pTrayMenu = CMenuWnd::CreateMenu(nullptr, "menu.xml", point, &m_pm, nullptr, alignment);
}

void CMainWnd::ShowWindowMenu(CControlUI* anchor) {
  if (!anchor) return;
  if (m_pTrayMenu && CMenuWnd::IsMenuOpen(m_pTrayMenu)) CMenuWnd::DestroyMenu();
  m_pTrayMenu = nullptr;
  const RECT rc = anchor->GetPos();
  POINT point{rc.left, rc.bottom};
  if (!ClientToScreen(m_hWnd, point)) return;
  m_pTrayMenu = CMenuWnd::CreateMenu(nullptr, "menu.xml", point, &m_pm, nullptr,
                                     eMenuAlignment_Left | eMenuAlignment_Top);
}

void CMainWnd::SetControlLightFlag(int flag) {
  m_nControlLight = flag;
  if (CControlUI* status = m_pm.FindControl(skin::main_xml::control_light_status)) {
    status->SetResourceText(true);  // follows the language
    status->SetText(flag ? "control_light_on_text" : "control_light_off_text");
  }
  DebugOutput(flag ? "control_light_status: 控制灯光\n" : "control_light_status: 不控制灯光\n");
}


void CMainWnd::OnWindowSizeNotify(CControlUI* sender) {
  if (!sender || sender->GetName() != "root" || !m_bDisplayChanged) return;
  m_bDisplayChanged = false;
  ApplyWindowPlacement();
}

void CMainWnd::OpenSystemSettingsAsync(int n) {
  m_settingsLauncher.JoinFor(kThreadStopBoundMs);
  auto open = m_openSystemSettings;
  const HWND window = m_hWnd;
  m_settingsLauncher.Start("settings-open", [open, n, window] {
    if ((n != 0 && n != 1) || !open) return;
    if (!open(n == 0 ? platform::SystemSettingsKind::Keyboard : platform::SystemSettingsKind::Mouse))
      ::PostMessage(window, UWM_NO_SYSTEM_SETTINGS_MSG, n, 0);  // the box is the UI thread's
  });
}

CControlUI* CMainWnd::CreateControl(LPCTSTR pstrClass) {
  const CDuiString tag(pstrClass ? pstrClass : "");
  // The program's own controls by tag; the device pages and panels
  // (QuillmarMousePadDevice, QuillmarHS6533Device, QuillmarMouseDevice,
  // QuillmarKeyboardDevice, DeviceProfile, LightControl, KeySetControl,
  // MagicControl, Voice6533Control, ShootControl) join as their classes land.
  if (CControlUI* control = CreateCustomControl(pstrClass)) return control;
  if (CControlUI* control = CreatePanelControl(pstrClass)) return control;
  if (tag.CompareNoCase("DeviceOption") == 0) return new CDeviceOptionUI;
  if (tag.CompareNoCase("DeviceProfile") == 0) return CDeviceProfileUI::CreateControl();
  for (const skin::SkinComposite& composite : skin::kComposites) {
    if (tag.CompareNoCase(composite.tag) != 0) continue;
    CDialogBuilder builder;
    return builder.Create(composite.file, nullptr, nullptr, &m_pm);
  }
  return nullptr;
}
