#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DeviceListAndDiscovery.h"
#include "app/GameAndSyncLighting.h"
#include "app/KeyPageActions.h"
#include "app/LanguageChoice.h"
#include "app/LightingPageActions.h"
#include "app/MacroActions.h"
#include "app/MainScreenSize.h"
#include "app/MusicLighting.h"
#include "app/ProfileCommands.h"
#include "app/RecoilAndHeadsetActions.h"
#include "app/SkinChangeObserver.h"
#include "app/ThreadParam.h"
#include "app/TrayIcon.h"
#include "messages/ChildWindowInterfaces.h"
#include "device/tables/DeviceMatchEntry.h"
#include "dui/core/CResourceManager.h"
#include "dui/window/WindowImplBase.h"
#include "platform/desktop/PowerEvents.h"
#include "platform/desktop/Screen.h"
#include "platform/launch/Launch.h"
#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"
#include "storage/ProfileRecords.h"
#include "panels/CDeviceHook.h"
#include "storage/KeyCodeEntry.h"

namespace DuiLib {
class CMenuWnd;
}
class CQuillmarUSBDevice;

inline constexpr UINT TIMER_SHOW_MAIN_WINDOW = 1011;
inline constexpr UINT TIMER_TRAY_MENU = 1032;

inline constexpr int kMainThreadSlots = 20;
inline constexpr int kDiscoveryThreadSlot = 0;
inline constexpr int kLightSyncThreadSlot = 8;
// How long the shut-down waits for each thread before it reports it late.
inline constexpr uint32_t kThreadStopBoundMs = 1000;

// The notification pump of the main page ("mainpage"); its handlers do nothing.
class CMainPage : public DuiLib::CNotifyPump {
 public:
  CMainPage();
};

// The program's one top-level window: owner of the action groups, the worker
// threads, the tray icon, the popup menus and the child windows; hub of every
// window message and control notification. Each page's designed entry points
// are one-line calls into the action group that holds its state.
class CMainWnd : public DuiLib::WindowImplBase,
                 public DuiLib::IQueryControlText,
                 public SkinChangeReceiver,
                 private DeviceListAndDiscovery::Owner,
                 private LanguageChoice::Owner,
                 private GameAndSyncLighting::Owner,
                 private MusicLighting::Owner,
                 private KeyPageActions::Owner,
                 private MacroActions::Owner,
                 private LightingPageActions::Owner,
                 private ProfileCommands::Owner {
 public:
  CMainWnd();
  ~CMainWnd() override;

  // ---- The action groups (members below), each a class of its own.
  DeviceListAndDiscovery& Devices() { return m_devices; }
  LanguageChoice& Language() { return m_language; }
  MacroActions& Macros() { return m_macros; }
  MusicLighting& Music() { return m_music; }
  ProfileCommands& Profiles() { return m_profiles; }
  GameAndSyncLighting& GameAndSync() { return m_gameAndSync; }

  // ---- The window's own life: creation, messages, notifications, timers.
  LPCTSTR GetWindowClassName() const override { return "MainWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return "XML_MAIN"; }
  void InitWindow() override;
  // Start-up at "windowinit".
  void OnWindowInit();
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void StopWorkerThreads();
  LRESULT OnTimer(UINT id);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnClickNotify(DuiLib::TNotifyUI& msg);
  void OnColorChangedNotify(DuiLib::TNotifyUI& msg);
  void OnSelectChangedNotify(DuiLib::TNotifyUI& msg);
  void OnValueChangedNotify(DuiLib::TNotifyUI& msg);
  void OnMoveValueChangedNotify(DuiLib::TNotifyUI& msg);
  void OnItemSelectNotify(DuiLib::TNotifyUI& msg);
  void OnKillFocusNotify(DuiLib::TNotifyUI& msg);
  void OnSelectEndNotify(DuiLib::TNotifyUI& msg);
  void OnItemActivate(DuiLib::TNotifyUI& msg);
  void OnEditSetFocus(DuiLib::TNotifyUI& msg);
  void OnWindowSizeNotify(DuiLib::CControlUI* sender);
  DuiLib::CDuiString QueryControlText(const DuiLib::CDuiString&,
                                      const DuiLib::CDuiString&) override {
    return {};
  }
  // A skin change: "root" takes the colour or the image.
  int Receive(HUSkinChangedParam param) override;
  void ApplyWindowPlacement();
  void UpdateNoDeviceView() override;
  // The no-device view over the pages, and no battery strip, when noDevice.
  void ShowNoDeviceView(bool noDevice) override;
  int GetDPI() const override { return m_nDPI; }
  DuiLib::CPaintManagerUI& Skin() override { return m_pm; }
  HWND OwnerHandle() const override { return m_hWnd; }
  bool IsMessageGateOpen() const { return m_bGateOpen; }
  // The screen size read at "windowinit", for the devices' parameter writes.
  static int ScreenWidth() { return MainScreenWidth(); }
  static int ScreenHeight() { return MainScreenHeight(); }
  std::string GetDefaultDataFolder() const override;
  std::string GetUserDataFolder() const override;

  // ---- Tray icon and menus.
  bool HasTrayIcon() const { return m_bTrayIcon; }
  void ToggleFromTray();
  // A tray appeared (the close button hides the window again) or went away
  // (it minimises; a hidden window comes back minimised).
  void OnTrayHostChanged(bool present);
  // The close button's tooltip says what it does: close to the tray or minimise.
  void UpdateCloseButtonTip();
  void ShowTrayMenu();
  // The tray menu under the title bar's logo, for desktops without a tray.
  void ShowWindowMenu(DuiLib::CControlUI* anchor);
  // Moves the tray menu's point (the cursor) and alignment beside the panel
  // that holds the tray: where the screen's free area differs from its whole.
  static void GetTrayMenuPosition(const platform::ScreenGeometry& screen, DuiLib::POINT& point,
                                  DWORD& alignment);
  // The macro list's action menu at the cursor; an open one is closed first.
  void ShowActionMenu();
  // The action menu's items; the child windows' items are answered here.
  void OnMenuCommand(const DuiLib::CDuiString& name, const DuiLib::CDuiString& userData,
                     const DuiLib::CDuiString& text);

  // ---- Child windows. Each opener refuses while its window is open.
  void CloseChildWindows() override;
  void OpenSettingsWindow(int centre);
  void OpenSkinPicker(DuiLib::CControlUI* anchor);
  void OpenAboutWindow();
  void OpenDpiColorPicker(int n);
  void ShowMusicWnd();
  void SendWorkToolReport();
  // One row per DeviceModelTable row, versions from the connected devices;
  // returns the last (the application's) row.
  DeviceVersionInfo BuildDeviceVersionRows();
  const std::vector<DeviceVersionInfo>& DeviceVersionRows() const { return m_DeviceVersions; }
  // Makers of the child windows and the installed version (tests replace them).
  std::function<std::unique_ptr<ISettingsWnd>()> m_makeSettingsWnd;
  std::function<std::unique_ptr<IColorPickerWnd>()> m_makeColorPickerWnd;
  std::function<int()> m_getInstalledVersion = [] { return 0; };
  // Opens the desktop's keyboard (0) or mouse (1) settings; replaceable for tests.
  std::function<bool(platform::SystemSettingsKind)> m_openSystemSettings =
      platform::OpenSystemSettings;

  // ---- Lighting control over every device: the control-lighting flag of
  // other programs and the tray, the pointer over the window, the status
  // polls paused while hidden.
  void SetControlLightOnAllDevices();
  void SetPointerOverWindowOnAllDevices();
  void SetStatusPollPausedOnAllDevices(int paused);
  // The control-lighting flag and its text on "control_light_status".
  void SetControlLightFlag(int flag);
  int GetControlLightFlag() const { return m_nControlLight.load(); }

  // ---- Device bar and discovery (DeviceListAndDiscovery).
  // The discovery thread's body (slot 0); virtual so that tests stand in for
  // the machine's HID devices.
  virtual void DeviceScanThreadProc(ThreadParam* param);
  // The arrival and loss handlers answer 1 when handled; 0 makes discovery
  // free the claim (arrival) or repeat the loss later.
  LRESULT OnDeviceArrived(WPARAM index, LPARAM);
  LRESULT OnDeviceRemoved(WPARAM index, LPARAM);
  void OnLinkSwitched(WPARAM position, LPARAM state);
  void OnDeviceOptionSelected();
  void SelectPreviousDevice();
  void SelectNextDevice();
  CQuillmarUSBDevice* GetSelectedDevice() override;
  int GetSelectedKeyboardIndex() const override { return m_devices.GetSelectedKeyboardIndex(); }
  int GetSelectedMouseIndex() const override { return m_devices.GetSelectedMouseIndex(); }
  const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const override {
    return m_devices.KindPages(kind);
  }
  const std::vector<DeviceMatchEntry>& DeviceEntries() const override {
    return m_devices.DeviceEntries();
  }
  // Function page 1 to 8 on the selected device and on its profile selector;
  // tab is the control the user chose it by, if any.
  void SelectDevicePage(int page, DuiLib::CControlUI* tab = nullptr);

  // ---- Profile bar (ProfileCommands).
  void OnProfileMenuToggleClicked();
  // A profile pick of the combo in sender's page, applied 400 ms after the last.
  void OnProfilePicked(DuiLib::CControlUI* sender);
  void ApplySelectedProfile() override;
  void OnAddProfile();
  void OnDeleteProfile();
  void OnExportProfile();
  void OnImportProfile();
  void OnCopyProfile();
  void OnResetProfile();
  void OnRenameProfile();
  void OnRestoreDefaults();
  void RebuildProfileNames(int oldIndex, int newIndex);

  // ---- Language (LanguageChoice).
  void ApplyLanguage(int n);

  // ---- Key page (KeyPageActions).
  void OnKeyButtonClick(int n);
  void OnKeyFunctionSelected();
  void OnMacroRepeatModeSelected();
  void OnKeyModifierChecked(int n);
  void ApplyKeySetting() override;
  void OnKeyDefaultClicked();
  void OnKeyCancelClicked();
  void SaveKeySettingsToDevice() override;
  // False while an applied key change has not been sent to the device.
  bool IsDeviceSwitchingEnabled() override;
  void SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) override;
  // Every mouse page, then every keyboard page, shows its keys' texts and
  // its key panel's key name anew.
  void ShowAllKeyAssignments();

  // ---- Macro page and recording (MacroActions).
  void OnMacroSelected();
  void OnMacroStartRecordClicked();
  void StartMacroRecording(int timeMode, int hookMode) override;
  void OnMacroStopRecordClicked() override;
  bool IsFixedDelayChecked() override;
  void OnMacroAddClicked();
  void OnMacroDeleteClicked();
  void OnMacroRenameClicked();
  void SaveCurrentMacro() override;
  void OnMacroCancelClicked();
  void OnMacroExportClicked();
  void OnMacroImportClicked();
  void OnMacroActionUpClicked();
  void OnMacroActionDownClicked();
  void OnMacroActionTopClicked();
  void OnMacroActionBottomClicked();
  void OnMacroActionDeleteClicked();
  void OnMacroActionDeleteAllClicked();
  void InsertMacroLeftDown();
  void InsertMacroLeftUp();
  void InsertMacroMiddleDown();
  void InsertMacroMiddleUp();
  void InsertMacroRightDown();
  void InsertMacroRightUp();
  void InsertMacroForwardDown();
  void InsertMacroForwardUp();
  void InsertMacroBackDown();
  void InsertMacroBackUp();
  void InsertMacroMoveX(int left);
  void InsertMacroMoveY(int up);

  // ---- The input hook's messages: key capture for the key page, keys and
  // buttons of a macro recording. Each routed unchanged to its group.
  void OnHookMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // wParam 1 installs the key-capture hook, 0 removes it.
  void OnHookControl(WPARAM wParam);
  // Switches the key-capture hook on or off; a repeated state sends nothing.
  void SetKeyCaptureHook(bool on);
  // A key captured for the key-assignment editor (lParam: its KBDLLHOOKSTRUCT).
  void OnHookSingleKey(WPARAM wParam, LPARAM lParam);
  // Keys (lParam: KBDLLHOOKSTRUCT) and buttons (lParam: MOUSEHOOKSTRUCTEX) of a
  // macro recording that appends, inserts before or after, or replaces.
  void OnHookKbMacro(WPARAM wParam, LPARAM lParam);
  void OnHookKbMacroPrevious(WPARAM wParam, LPARAM lParam);
  void OnHookKbMacroLater(WPARAM wParam, LPARAM lParam);
  void OnHookKbMacroSingle(WPARAM wParam, LPARAM lParam);
  void OnHookMsMacro(WPARAM wParam, LPARAM lParam);
  void OnHookMsMacroPrevious(WPARAM wParam, LPARAM lParam);
  void OnHookMsMacroLater(WPARAM wParam, LPARAM lParam);
  void OnHookMsMacroSingle(WPARAM wParam, LPARAM lParam);
  CDeviceHook& InputHook() override { return m_hook; }
  // Hiding the window ends key capture and a macro recording (which saves
  // it): keys must not stay taken out of sight.
  void RemoveInputHookOnHide();

  // ---- Lighting page (LightingPageActions).
  void OnLightModeSelected();
  void OnCustomLightModeSelected();
  void OnZzccLightModeSelected();
  void OnLightBrightnessChanged();
  void OnLightSpeedChanged();
  void OnLightColorfulChanged();
  void OnLightDirectionChanged(int direction);  // 1 left, 0 right
  void OnLightPaletteColorChanged();
  void OnLightRedEdited();
  void OnLightGreenEdited();
  void OnLightBlueEdited();
  void OnColorPresetClicked(int n);
  void OnCustomLightFillClicked(int on);
  void OnSameLightModeClicked();
  void OnMouseSettingOptionSelected(int n);
  void OnKeyboardKeyLightSelectEnd(DuiLib::TNotifyUI& msg);
  void OnMouseKeyLightSelectEnd(DuiLib::TNotifyUI& msg);
  // Light synchronisation: whether two or more devices are shown.
  void SetSynchroModeOnAllDevices(bool show) override;

  // ---- Music lighting and the music-light styles (MusicLighting).
  void LoadAudioStyles();
  void StartMusicCapture();
  // A spectrum frame and another program's colours, as the copy-data routing
  // received them.
  void OnAudioSpectrum();
  void OnHostColorData();
  void OnAudioLightChanged();
  void OnAudioColorTargetChanged();
  void OnAudioPaletteColorChanged();
  void OnAudioColorEdited(int channel);  // 0 red, 1 green, 2 blue
  void OnAudioColorOptionClicked(int n);
  void ClearAudioBackgroundColor();

  // ---- Recoil editor and headset panels (RecoilAndHeadsetActions).
  void OnShootGunSelected(int n);
  void OnShootBulletSelected(int n);
  void OnShootXDirectionChanged();
  void OnShootYDirectionChanged();
  void OnShootBulletEdited();
  void OnShootBulletStep(int next);
  void OnShootSaveClicked();
  void OnShootResetClicked();
  void OnShootImportClicked();
  void OnShootExportClicked();
  void OnCustomEqSelected();
  void OnMagicVoiceSelected(int n);
  void OnEqPresetSelected(int n);
  void OnMagicEnableChanged();
  void OnMicInChecked();
  void OnMicMoniterChecked();
  void OnEqBandChanged(int n);
  void OnMicInLevelChanged();
  void OnMicMoniterLevelChanged();
  void OnCustomEqSaveClicked();
  void OnCustomEqDeleteClicked();

  // ---- Device settings of the mouse's DPI page and the system pages (the
  // window's own, in MainDeviceSettings.cpp).
  void OnDpiStageEnabled(int n);
  void OnDpiStageSelected(int n);
  void OnDpiSliderReleased(int n);
  void OnDpiSliderMoved(int n);
  void OnDpiEdited(int n);
  // The second DPI slider and edit only mirror each other.
  void OnOverlayDpiSliderMoved(DuiLib::CControlUI* slider, int n);
  void OnOverlayDpiEdited(DuiLib::CControlUI* edit, int n);
  void OnPollingRateSelected(int n);
  void OnRepeatDelaySelected(int n);
  void OnRepeatRateChanged();
  void OnResetRepeatClicked();
  void OnKeyboardFlagChanged(int value);
  void OnPointerPrecisionChanged();
  void OnScrollsPageChanged();
  void OnScrollSpeedChanged();
  void OnPointerSpeedChanged();
  void OnDoubleClickSpeedChanged();

  // ---- Game events and light synchronisation (GameAndSyncLighting; the
  // thread of slot 8).
  // wParam the kind (0 start: saves the current mode), lParam the mode.
  void OnGameEvent(UINT msg, WPARAM wParam, LPARAM lParam);
  void LightSyncThreadProc(ThreadParam* param);

 protected:
  // True when some device-bar item is visible.
  bool FindVisibleDeviceOptions();
  // The device-bar items in position order (virtual: the version rows'
  // tests set their own).
  virtual std::vector<DeviceVersionSource> GetDeviceVersionSources();
  // The selected device when it is a mouse page; null otherwise.
  virtual std::unique_ptr<IDpiStagePage> GetSelectedDpiStagePage();
  void HideToTray(bool pausePolling);
  void OpenSystemSettingsAsync(int n);
  void HandleCopyData(const COPYDATASTRUCT* data);
  void HandleMenuClick(WPARAM wParam);
  void HandleLanguageChanged(WPARAM wParam);
  void BringToFront();
  // The page (of any kind) that holds the control, or null.
  CQuillmarUSBDevice* FindPageOf(DuiLib::CControlUI* control);

  // What the action groups ask of the window beyond their page entry points.
  void OnLanguageApplied() override;
  void StartTimer(UINT id, UINT ms) override { SetTimer(id, ms); }
  void StopTimer(UINT id) override { KillTimer(id); }
  DuiLib::IDialogBuilderCallback& ControlBuilder() override { return *this; }
  void CloseSettingsWindow() override;
  void EndMacroRecordingOnLeave(DuiLib::CControlUI* leftBy) override {
    m_macros.EndMacroRecordingOnLeave(leftBy);
  }
  void EndMacroRecordingOnPage(CQuillmarUSBDevice* page) override {
    m_macros.EndMacroRecordingOnPage(page);
  }
  void ForgetGameLighting(CQuillmarUSBDevice* page) override { m_gameAndSync.Forget(page); }
  void ForgetProfilePick(CQuillmarUSBDevice* page) override { m_profiles.ForgetPick(page); }
  void FinishConnection(CQuillmarUSBDevice* page) override { m_devices.FinishConnection(page); }
  void ResetAudioStyles() override { m_music.ResetAudioStyles(); }

  // Thread slots: stop events, threads and their blocks.
  std::array<std::unique_ptr<platform::Event>, kMainThreadSlots> m_stopEvents;
  std::array<std::unique_ptr<platform::WorkerThread>, kMainThreadSlots> m_threads;
  std::array<std::unique_ptr<ThreadParam>, kMainThreadSlots> m_threadParams;

  DuiLib::CControlUI* m_pCloseBtn = nullptr;
  DuiLib::CControlUI* m_pMaxBtn = nullptr;
  DuiLib::CControlUI* m_pRestoreBtn = nullptr;
  DuiLib::CControlUI* m_pMinBtn = nullptr;
  DuiLib::CControlUI* m_pSkinBtn = nullptr;
  DuiLib::CControlUI* m_pGameModeBtn = nullptr;
  DuiLib::CControlUI* m_pCloudBtn = nullptr;
  DuiLib::CControlUI* m_pSmartEyesBtn = nullptr;
  DuiLib::CControlUI* m_pSetBtn = nullptr;

  std::atomic<int> m_nControlLight{1};
  std::vector<DeviceVersionInfo> m_DeviceVersions;
  int m_nDPI = 96;
  bool m_bDisplayChanged = false;
  std::atomic<int> m_nActive{0};
  std::atomic<int> m_nPointer{0};
  bool m_bGateOpen = true;

  std::unique_ptr<ITrayIcon> m_tray;
  bool m_bTrayIcon = false;
  DuiLib::CMenuWnd* m_pTrayMenu = nullptr;
  DuiLib::CMenuWnd* m_pActionMenu = nullptr;
  // The key-capture edit's hook is on (sent UWM_HOOK_CONTROL_MSG 1).
  bool m_bKeyCaptureHook = false;
  HWND m_hSettingsWnd = nullptr;
  HWND m_hAboutWnd = nullptr;
  HWND m_hColorWnd = nullptr;
  HWND m_hMusicWnd = nullptr;

  CMainPage m_mainPage;
  CDeviceHook m_hook;
  platform::PowerEvents m_power;
  platform::WorkerThread m_settingsLauncher;

  // The action groups: each holds its pages' state and helpers. The device
  // list comes first: the light synchronisation reads its page lists.
  DeviceListAndDiscovery m_devices{*this};
  LanguageChoice m_language{*this};
  KeyPageActions m_keyPage{*this};
  LightingPageActions m_lightPage{*this};
  MacroActions m_macros{*this};
  RecoilAndHeadsetActions m_recoilHeadset{*this};
  MusicLighting m_music{*this};
  ProfileCommands m_profiles{*this};
  GameAndSyncLighting m_gameAndSync{*this, m_devices.PageLists()};
};
