#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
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
class CMacroControlUI;
namespace DuiLib {
class CDeviceOptionUI;
class CMpDevicePowerUI;
}  // namespace DuiLib
struct DeviceKindRoute;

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

// The program's one top-level window: owner of the device entries and pages,
// the worker threads, the tray icon and the popup menus; hub of every window
// message and control notification.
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

  LPCTSTR GetWindowClassName() const override { return "MainWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return "XML_MAIN"; }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  DuiLib::CDuiString QueryControlText(const DuiLib::CDuiString&,
                                      const DuiLib::CDuiString&) override {
    return {};
  }

  // A skin change: "root" takes the colour or the image.
  int Receive(HUSkinChangedParam param) override;

  // Start-up at "windowinit".
  void OnWindowInit();
  void OnClickNotify(DuiLib::TNotifyUI& msg);
  void OnWindowSizeNotify(DuiLib::CControlUI* sender);
  LRESULT OnTimer(UINT id);

  void ApplyWindowPlacement();
  void UpdateNoDeviceView() override;
  // The no-device view over the pages, and no battery strip, when noDevice.
  void ShowNoDeviceView(bool noDevice) override;
  void CloseChildWindows() override;
  void StopWorkerThreads();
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
  void SetControlLightOnAllDevices();
  void SetPointerOverWindowOnAllDevices();
  void SetStatusPollPausedOnAllDevices(int paused);
  // The control-lighting flag and its text on "control_light_status".
  void SetControlLightFlag(int flag);

  int GetDPI() const override { return m_nDPI; }
  DuiLib::CPaintManagerUI& Skin() override { return m_pm; }
  HWND OwnerHandle() const override { return m_hWnd; }
  int GetControlLightFlag() const { return m_nControlLight.load(); }
  bool IsMessageGateOpen() const { return m_bGateOpen; }
  bool HasTrayIcon() const { return m_bTrayIcon; }
  const std::vector<DeviceMatchEntry>& DeviceEntries() const override {
    return m_devices.DeviceEntries();
  }

  // The screen size read at "windowinit", for the devices' parameter writes.
  static int ScreenWidth() { return MainScreenWidth(); }
  static int ScreenHeight() { return MainScreenHeight(); }

  // Opens the desktop's keyboard (0) or mouse (1) settings; replaceable for tests.
  std::function<bool(platform::SystemSettingsKind)> m_openSystemSettings =
      platform::OpenSystemSettings;

  // ---- Game events and light synchronisation (the thread of slot 8).
  virtual void LightSyncThreadProc(ThreadParam* param);
  GameAndSyncLighting& GameAndSync() { return m_gameAndSync; }

  // ---- The pages' actions by group: each a short call into its group's class,
  // which holds the group's state and helpers.

  // ---- Device discovery and the device list (DeviceListAndDiscovery).
  virtual void DeviceScanThreadProc(ThreadParam* param);
  // The arrival and loss handlers answer 1 when handled; 0 makes discovery
  // free the claim (arrival) or repeat the loss later.
  virtual LRESULT OnDeviceArrived(WPARAM index, LPARAM);
  virtual LRESULT OnDeviceRemoved(WPARAM index, LPARAM);
  virtual void OnLinkSwitched(WPARAM position, LPARAM state);
  void OnDeviceOptionSelected();
  virtual void SelectPreviousDevice();
  virtual void SelectNextDevice();
  virtual void OnProfileMenuToggleClicked();
  CQuillmarUSBDevice* GetSelectedDevice() override;
  int GetSelectedKeyboardIndex() const override { return m_devices.GetSelectedKeyboardIndex(); }
  int GetSelectedMouseIndex() const override { return m_devices.GetSelectedMouseIndex(); }
  const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const override {
    return m_devices.KindPages(kind);
  }
  DeviceListAndDiscovery& Devices() { return m_devices; }
  // False while an applied key change has not been sent to the device.
  bool IsDeviceSwitchingEnabled() override;
  // Light synchronisation: whether two or more devices are shown.
  void SetSynchroModeOnAllDevices(bool show) override;
  // ---- Language.
  virtual void ApplyLanguage(int n);
  LanguageChoice& Language() { return m_language; }
  virtual void RebuildProfileNames(int oldIndex, int newIndex);
  ProfileCommands& Profiles() { return m_profiles; }
  virtual void ShowAllKeyAssignments() {}
  // ---- Music lighting and the music-light styles.
  virtual void LoadAudioStyles();
  virtual void StartMusicCapture();
  MusicLighting& Music() { return m_music; }
  void ApplySelectedProfile() override;
  // The input hook's messages: each routed unchanged to its handler below.
  virtual void OnHookMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // wParam 1 installs the key-capture hook, 0 removes it.
  virtual void OnHookControl(WPARAM wParam);
  // A key captured for the key-assignment editor (lParam: its KBDLLHOOKSTRUCT).
  virtual void OnHookSingleKey(WPARAM wParam, LPARAM lParam);
  // Keys (lParam: KBDLLHOOKSTRUCT) and buttons (lParam: MOUSEHOOKSTRUCTEX) of a
  // macro recording that appends, inserts before or after, or replaces.
  virtual void OnHookKbMacro(WPARAM wParam, LPARAM lParam);
  virtual void OnHookKbMacroPrevious(WPARAM wParam, LPARAM lParam);
  virtual void OnHookKbMacroLater(WPARAM wParam, LPARAM lParam);
  virtual void OnHookKbMacroSingle(WPARAM wParam, LPARAM lParam);
  virtual void OnHookMsMacro(WPARAM wParam, LPARAM lParam);
  virtual void OnHookMsMacroPrevious(WPARAM wParam, LPARAM lParam);
  virtual void OnHookMsMacroLater(WPARAM wParam, LPARAM lParam);
  virtual void OnHookMsMacroSingle(WPARAM wParam, LPARAM lParam);
  CDeviceHook& InputHook() override { return m_hook; }
  // Hiding the window ends key capture and a macro recording (which saves
  // it): keys must not stay taken out of sight.
  void RemoveInputHookOnHide();
  // wParam the kind (0 start: saves the current mode), lParam the mode.
  virtual void OnGameEvent(UINT msg, WPARAM wParam, LPARAM lParam);
  // Child windows. Each opener refuses while its window is open.
  void OpenSettingsWindow(int centre);
  void OpenSkinPicker(DuiLib::CControlUI* anchor);
  void OpenAboutWindow();
  void SendWorkToolReport();
  // One row per DeviceModelTable row, versions from the connected devices;
  // returns the last (the application's) row.
  DeviceVersionInfo BuildDeviceVersionRows();
  const std::vector<DeviceVersionInfo>& DeviceVersionRows() const { return m_DeviceVersions; }
  std::string GetDefaultDataFolder() const override;
  std::string GetUserDataFolder() const override;

  // Makers of the child windows and the installed version (tests replace them).
  std::function<std::unique_ptr<ISettingsWnd>()> m_makeSettingsWnd;
  std::function<std::unique_ptr<IColorPickerWnd>()> m_makeColorPickerWnd;
  std::function<int()> m_getInstalledVersion = [] { return 0; };
  // A spectrum frame and another program's colours, as the copy-data routing
  // received them.
  virtual void OnAudioSpectrum();
  virtual void OnHostColorData();
  // The action menu's items; the child windows' items are answered here.
  virtual void OnMenuCommand(const DuiLib::CDuiString& name, const DuiLib::CDuiString& userData,
                             const DuiLib::CDuiString& text);
  void OnColorChangedNotify(DuiLib::TNotifyUI& msg);
  void OnSelectChangedNotify(DuiLib::TNotifyUI& msg);
  void OnValueChangedNotify(DuiLib::TNotifyUI& msg);
  void OnMoveValueChangedNotify(DuiLib::TNotifyUI& msg);
  void OnItemSelectNotify(DuiLib::TNotifyUI& msg);
  void OnKillFocusNotify(DuiLib::TNotifyUI& msg);
  void OnSelectEndNotify(DuiLib::TNotifyUI& msg);

  // ---- Device settings of the mouse's DPI page and the system pages.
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
  void OnKeyboardFlagChanged(int value);
  void OnPointerPrecisionChanged();
  void OnScrollsPageChanged();
  void OnScrollSpeedChanged();
  void OnPointerSpeedChanged();
  void OnDoubleClickSpeedChanged();

  // ---- Lighting page (LightingPageActions).
  virtual void OnLightModeSelected();
  virtual void OnCustomLightModeSelected();
  virtual void OnZzccLightModeSelected();
  virtual void OnLightBrightnessChanged();
  virtual void OnLightSpeedChanged();
  virtual void OnLightColorfulChanged();
  virtual void OnLightDirectionChanged(int direction);  // 1 left, 0 right
  virtual void OnLightPaletteColorChanged();
  virtual void OnLightRedEdited();
  virtual void OnLightGreenEdited();
  virtual void OnLightBlueEdited();
  virtual void OnMouseSettingOptionSelected(int n);
  virtual void OnKeyboardKeyLightSelectEnd(DuiLib::TNotifyUI& msg);
  virtual void OnMouseKeyLightSelectEnd(DuiLib::TNotifyUI& msg);
  // ---- Key page (KeyPageActions).
  virtual void OnKeyFunctionSelected();
  virtual void OnMacroRepeatModeSelected();
  virtual void OnKeyModifierChecked(int n);
  // ---- Macro page and recording (MacroActions).
  virtual void OnMacroSelected();
  void StartMacroRecording(int timeMode, int hookMode) override;
  bool IsFixedDelayChecked() override;
  MacroActions& Macros() { return m_macros; }
  virtual void InsertMacroLeftDown();
  virtual void InsertMacroLeftUp();
  virtual void InsertMacroMiddleDown();
  virtual void InsertMacroMiddleUp();
  virtual void InsertMacroRightDown();
  virtual void InsertMacroRightUp();
  virtual void InsertMacroForwardDown();
  virtual void InsertMacroForwardUp();
  virtual void InsertMacroBackDown();
  virtual void InsertMacroBackUp();
  // ---- Recoil editor (RecoilAndHeadsetActions).
  virtual void OnShootGunSelected(int n);
  virtual void OnShootBulletSelected(int n);
  virtual void OnShootXDirectionChanged();
  virtual void OnShootYDirectionChanged();
  virtual void OnShootBulletEdited();
  // ---- Headset panels (RecoilAndHeadsetActions).
  virtual void OnCustomEqSelected();
  virtual void OnMagicVoiceSelected(int n);
  virtual void OnEqPresetSelected(int n);
  virtual void OnMagicEnableChanged();
  virtual void OnMicInChecked();
  virtual void OnMicMoniterChecked();
  virtual void OnEqBandChanged(int n);
  virtual void OnMicInLevelChanged();
  virtual void OnMicMoniterLevelChanged();
  // ---- Music lighting colours (MusicLighting).
  virtual void OnAudioLightChanged();
  virtual void OnAudioColorTargetChanged();
  virtual void OnAudioPaletteColorChanged();
  virtual void OnAudioColorEdited(int channel);  // 0 red, 1 green, 2 blue
  void OnItemActivate(DuiLib::TNotifyUI& msg);
  void OnEditSetFocus(DuiLib::TNotifyUI& msg);
  // Function page 1 to 8 on the selected device and on its profile selector;
  // tab is the control the user chose it by, if any.
  void SelectDevicePage(int page, DuiLib::CControlUI* tab = nullptr);
  // The macro list's action menu at the cursor; an open one is closed first.
  void ShowActionMenu();
  // A profile pick of the combo in sender's page, applied 400 ms after the last.
  void OnProfilePicked(DuiLib::CControlUI* sender);
  // Switches the key-capture hook on or off; a repeated state sends nothing.
  void SetKeyCaptureHook(bool on);
  // Click actions.
  virtual void OnKeyButtonClick(int n);
  virtual void OnColorPresetClicked(int n);
  virtual void OnAudioColorOptionClicked(int n);
  void OpenDpiColorPicker(int n);
  virtual void OnRestoreDefaults();
  virtual void OnResetRepeatClicked();
  virtual void OnAddProfile();
  virtual void OnDeleteProfile();
  virtual void OnExportProfile();
  virtual void OnImportProfile();
  virtual void OnCopyProfile();
  virtual void OnResetProfile();
  virtual void OnRenameProfile();
  void ApplyKeySetting() override;
  virtual void OnKeyDefaultClicked();
  virtual void OnKeyCancelClicked();
  void SaveKeySettingsToDevice() override;
  virtual void OnMacroStartRecordClicked();
  void OnMacroStopRecordClicked() override;
  virtual void OnMacroAddClicked();
  virtual void OnMacroDeleteClicked();
  virtual void OnMacroRenameClicked();
  void SaveCurrentMacro() override;
  virtual void OnMacroCancelClicked();
  virtual void OnMacroExportClicked();
  virtual void OnMacroImportClicked();
  virtual void OnMacroActionUpClicked();
  virtual void OnMacroActionDownClicked();
  virtual void OnMacroActionTopClicked();
  virtual void OnMacroActionBottomClicked();
  virtual void OnMacroActionDeleteClicked();
  virtual void OnMacroActionDeleteAllClicked();
  void SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) override;
  virtual void OnShootSaveClicked();
  virtual void OnShootResetClicked();
  virtual void OnShootImportClicked();
  virtual void OnShootExportClicked();
  virtual void OnShootBulletStep(int next);
  virtual void OnCustomLightFillClicked(int on);
  virtual void OnSameLightModeClicked();
  virtual void OnCustomEqSaveClicked();
  virtual void OnCustomEqDeleteClicked();
  virtual void InsertMacroMoveX(int left);
  virtual void InsertMacroMoveY(int up);
  virtual void ClearAudioBackgroundColor();
  virtual void ShowMusicWnd();

 protected:
  // True when some device-bar item is visible.
  virtual bool FindVisibleDeviceOptions();
  // The device-bar items in position order.
  virtual std::vector<DeviceVersionSource> GetDeviceVersionSources();
  // The selected device when it is a mouse page; null otherwise.
  virtual std::unique_ptr<IDpiStagePage> GetSelectedDpiStagePage();
  void HideToTray(bool pausePolling);
  void OpenSystemSettingsAsync(int n);
  void HandleCopyData(const COPYDATASTRUCT* data);
  void HandleMenuClick(WPARAM wParam);
  void HandleLanguageChanged(WPARAM wParam);
  void BringToFront();
  void OnLanguageApplied() override;
  void StartTimer(UINT id, UINT ms) override { SetTimer(id, ms); }
  void StopTimer(UINT id) override { KillTimer(id); }
  void EndMacroRecordingOnLeave(DuiLib::CControlUI* leftBy) override {
    m_macros.EndMacroRecordingOnLeave(leftBy);
  }
  void ResetAudioStyles() override { m_music.ResetAudioStyles(); }
  DuiLib::IDialogBuilderCallback& ControlBuilder() override { return *this; }
  void CloseSettingsWindow() override;
  void EndMacroRecordingOnPage(CQuillmarUSBDevice* page) override {
    m_macros.EndMacroRecordingOnPage(page);
  }
  void ForgetGameLighting(CQuillmarUSBDevice* page) override { m_gameAndSync.Forget(page); }
  void ForgetProfilePick(CQuillmarUSBDevice* page) override { m_profiles.ForgetPick(page); }
  // The page (of any kind) that holds the control, or null.
  CQuillmarUSBDevice* FindPageOf(DuiLib::CControlUI* control);

  // Thread slots: stop events, threads and their blocks.
  std::array<std::unique_ptr<platform::Event>, kMainThreadSlots> m_stopEvents;
  std::array<std::unique_ptr<platform::WorkerThread>, kMainThreadSlots> m_threads;
  std::array<std::unique_ptr<ThreadParam>, kMainThreadSlots> m_threadParams;

 protected:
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

  // The action groups: each holds its pages' state and helpers.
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
