#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/CHidTransport.h"
#include "device/keys/KeyPositionMap.h"
#include "device/light/LedFrame.h"
#include "device/light/LightEngine.h"
#include "device/light/LightThread.h"
#include "device/notify/NotificationReader.h"
#include "device/tables/DeviceMatchEntry.h"
#include "dui/CDuiString.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "dui/window/CNotifyPump.h"
#include "platform/message/WinTypes.h"
#include "storage/JsonFileHelper.h"
#include "storage/KeyCodeEntry.h"
#include "storage/ProfileRecords.h"

// The page's profile selector (a storage control); the device classes
// configure it when they build their page.
class CDeviceProfileUI;
class CBasicProfiledata;
class IKeySetControl;
class ILightControl;

namespace DuiLib {
class CDeviceKeyButtonUI;
class CMpDevicePowerUI;
class CTabLayoutUI;
}  // namespace DuiLib

// A device and its page at once: the skin container built from the kind's
// page layout, owning the device's command and notification transports, its
// page controls and its state. The virtual operations are what the shell,
// the device-bar timers and the page handlers drive every device kind with;
// the base versions do nothing and answer 0, so a feature a kind lacks is a
// harmless no-op.
//
// Destruction: each device class stops its light thread and its notification
// readers in its own destructor (StopNotificationReaders), while its hooks
// still exist; the base then empties its lists and closes both transports.
class CQuillmarUSBDevice : public DuiLib::CHorizontalLayoutUI,
                           public DuiLib::CNotifyPump,
                           public DuiLib::INotifyUI {
 public:
  CQuillmarUSBDevice();
  ~CQuillmarUSBDevice() override;

  LPCTSTR GetClass() const override { return "QuillmarUSBDevice"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;
  void SetManager(DuiLib::CPaintManagerUI* manager, DuiLib::CControlUI* parent,
                  bool init = true) override;

  // Page and profiles.
  virtual void InitPage();
  virtual int ApplyProfile() { return 0; }
  // A lighting edit from the page: the record, already stored, takes effect
  // from memory (no profile or list file read). ApplyProfile stays for loads
  // and profile switches.
  virtual int ApplyLighting(const LightInfo&) { return 0; }

  // Light engine: generators and the frame, forwarded to the installed engine.
  virtual void StepBreathing();
  virtual void StepBreathingFourColors();
  virtual void StepStaticColor();
  virtual void StepColorWheel();
  virtual void StepBlink();
  virtual void StepBlinkFourColors();
  virtual void StepAllOff();
  virtual void PushLightFrame();
  // colour: red | green << 8 | blue << 16 | level << 24. Out of range: the
  // set is ignored, the get reads black.
  virtual void SetLedColor(int index, uint32_t color);
  virtual uint32_t GetLedColor(int index);
  // A whole frame was written into the LEDs by another thread than the
  // device's light thread (the light synchronisation). Any thread.
  virtual void LightFrameWritten() {}
  // The preview clock's tick for this device, whether or not frames are
  // pushed: work that rides on the clock besides the frames. UI thread.
  virtual void OnPreviewTick() {}

  // Device life, driven by the tab button's timers.
  virtual void OnDeviceConnected() {}
  // Set by the shell once OnDeviceConnected ran for the connection in
  // progress (its profile loaded), cleared when the transport opens anew or
  // the device is lost. Events from outside (games) act only on a finished
  // connection: before it the page holds no profile yet.
  void SetConnectionFinished(bool finished) { connectionFinished_ = finished; }
  bool IsConnectionFinished() const { return connectionFinished_; }
  virtual void ResyncFromDevice() {}
  virtual void OnDeviceTimer1003() {}
  virtual void OnDeviceTimer1004() {}
  virtual void ReadDeviceStatus() {}
  virtual int CheckWirelessLink() { return 1; }
  virtual int LoadProfile() { return 0; }
  virtual int ReservedQuery() { return 0; }
  virtual void RefreshPage() {}
  virtual void ReservedHook1() {}
  virtual void ReservedHook2() {}

  // Keys and macros.
  virtual void ClearMissingMacroKeys() {}
  // The profile data of a kind with key assignments (keyboard, mouse); null otherwise.
  virtual CBasicProfiledata* GetProfileData() { return nullptr; }
  virtual void LoadDefaultProfile() {}
  virtual std::vector<int> GetMacroList() { return {}; }
  virtual int WriteKeyTable(int /*page*/, std::vector<KeyListEntry> /*keys*/) { return 0; }
  virtual int WriteStoredKeyTable(int /*profileSlot*/) { return 0; }
  virtual int WriteStoredSecondKeyTable(int /*profileSlot*/) { return 0; }
  virtual int WriteSecondKeyTable(int /*page*/, std::vector<KeyListEntry> /*keys*/) {
    return 0;
  }
  virtual int WriteMacros(std::vector<int> /*macroIndexes*/) { return 0; }
  virtual int WriteParameters(int /*profileSlot*/, int /*currentProfile*/, int, int, int) {
    return 0;
  }
  virtual void LoadPanelLists() {}
  virtual void SetReservedMap(std::map<int, int> map) { reservedMap = std::move(map); }

  // Light engine: work-state steps, forwarded to the installed engine.
  virtual void DecayBarLevel(uint8_t index, uint8_t variant);
  virtual void RaiseBarColumns();
  virtual void RotateBars(uint8_t rightwards);
  virtual void ClearLedArrays();

  // Page tabs, profiles, lighting and keys.
  virtual void SelectFunctionTab(int functionId);
  virtual int GetFunctionTab() { return functionTab; }
  virtual void UpdateProfilePaths() {}
  virtual DuiLib::CDuiString GetProfilePath() { return {}; }
  // 0 when the profile file was written, else the storage's error code.
  virtual int SaveProfile() { return 0; }
  virtual void SetLightListIndex(int index) { lightListIndex = index; }
  virtual int GetLightListIndex() { return lightListIndex; }
  virtual void SetLightInfo(LightInfo info);
  virtual void SetAudioLightInfo(AudioLightInfo info);
  virtual AudioLightInfo GetAudioLightInfo(int takeColourButton);
  virtual void SelectKey(int keyIndex) { selectedKey = keyIndex; }
  virtual void SelectSecondLayerKey(int keyIndex) { selectedSecondKey = keyIndex; }
  virtual void SetMusicLevels(const int* /*levels*/, int /*count*/) {}
  virtual void SetMusicBands(const int* /*values*/, int /*count*/) {}

  // Hooks of the notification readers, run on the UI thread; the device
  // classes that receive such events give them bodies.
  // keyIndex as the device sent it; action 1 press, 2 release.
  virtual void OnDeviceKeyEvent(int /*keyIndex*/, int /*action*/) {}
  virtual void OnMouseLightEvent() {}
  // The device switched to a hardware profile; value (bits 4-7 of a 0x11
  // code) is -1 for a 0x10 code.
  virtual void StoreHardwareProfile(int /*profile*/, int /*value*/) {}

  // The current lighting record; one body for every kind.
  LightInfo GetLightInfo() const;
  // The page's lighting panel; null while the page has none.
  ILightControl* GetLightControl() const;

  // Set-up, in the shell's order.
  void SetPageXml(const DuiLib::CDuiString& xml) { pageXml = xml; }
  void SetMainWindow(HWND window) { mainWindow = window; }
  HWND GetMainWindow() const { return mainWindow; }
  void SetProfileName(const DuiLib::CDuiString& name) { profileName = name; }
  void SetLightConfigName(const DuiLib::CDuiString& name) { lightConfigName = name; }
  void SetKindName(const DuiLib::CDuiString& name) { kindName = name; }
  void SetKeyCount(int count);
  void SetLedCount(int count);
  int GetLedCount() const { return ledCount; }
  void SetKindIndex(int index) { kindIndex = index; }
  int GetKindIndex() const { return kindIndex; }
  void SetDeviceType(int type, int role);
  int GetDeviceType() const { return deviceType; }
  void SetInterfaceRole(int role);
  int GetInterfaceRole() const { return interfaceRole; }
  void SetMatchEntry(const DeviceMatchEntry& entry);
  DeviceMatchEntry GetMatchEntry() const { return matchEntry; }
  DuiLib::CControlUI* GetSelectPanel() const { return selectPanel; }
  // Whether PushLightFrame sends frames to the device itself (not only to
  // the page's buttons), so the preview clock must push every frame.
  virtual bool StreamsLightFrames() const { return false; }
  // Who takes the light thread's frames now (a shown page, a stream, or
  // nobody: then the thread runs no passes).
  void SetLightFrameUse(LightThread::FrameUse use);
  // The device's light passes, to see whether one runs (null before the
  // device class installs them).
  const LightThread* GetLightThread() const { return lightThread.get(); }
  // Everything a push to the page's buttons depends on: the LEDs' change
  // count, the light switch, the function tab, the button list and which
  // key buttons are shown. While it stays the same, a push would show
  // nothing new. Read before a push; UI thread.
  using PreviewStamp = std::array<uint64_t, 4>;
  PreviewStamp GetPreviewStamp() const;
  // Every key button below the select panel, listed once per panel: the
  // preview checks them for a changed light on every frame.
  const std::vector<DuiLib::CDeviceKeyButtonUI*>& GetPreviewButtons();
  CDeviceProfileUI* GetProfilePanel() const { return profilePanel; }
  // The device's tab button in the device bar; it arms the device's timers.
  void SetDeviceOption(DuiLib::CControlUI* option) { deviceOption = option; }
  DuiLib::CControlUI* GetDeviceOption() const { return deviceOption; }
  void SetPowerControl(DuiLib::CMpDevicePowerUI* strip);
  DuiLib::CMpDevicePowerUI* GetPowerControl() const { return powerControl; }
  void SetHasPowerStatus(int flag);
  int GetHasPowerStatus() const { return hasPowerStatus; }
  // Kept only while the device has a power status.
  void SetStatusPollPaused(int flag);
  int GetStatusPollPaused() const { return statusPollPaused.load(); }
  // A nonzero flag on a keyboard also sends the control-light command.
  void SetControlLightFlag(int flag);
  int GetControlLightFlag() const { return controlLight.load(); }
  void SetPointerOverWindow(int flag) { pointerOverWindow = flag; }
  int IsPointerOverWindow() const { return pointerOverWindow.load(); }

  // <executable folder>DefaultData/
  DuiLib::CDuiString GetDefaultDataFolder() const;
  // The kind's default profile, GetDefaultDataFolder + kindName + ".Json".
  DuiLib::CDuiString GetDefaultProfilePath() const;
  // ${XDG_DATA_HOME:-~/.local/share}/TQ580/<kindName>/, each level created
  // when missing (a failure is traced; the path is returned all the same).
  DuiLib::CDuiString GetUserDataFolder() const;

  // Skin notifications about this page's own controls go to its pump.
  void Notify(DuiLib::TNotifyUI& msg) override;

  // The page set-up of the shell, in its order, for one kind's table rows;
  // the mouse's logo LED is the mouse class's own step.
  struct PageSetup {
    DuiLib::CDuiString pageXml;
    HWND mainWindow = nullptr;
    int keyCount = 0;
    int ledCount = 0;
    int kindIndex = -1;
    int hasPowerStatus = 0;
    int logoLedIndex = -1;  // mouse only
    DuiLib::CDuiString profileName;
    DuiLib::CDuiString kindName;
    DuiLib::CMpDevicePowerUI* powerControl = nullptr;
    DeviceMatchEntry matchEntry;
    int lightListIndex = 0;
    DuiLib::CDuiString lightConfigName;
  };
  void SetUpPage(const PageSetup& setup);
  // The mouse keeps the LED of its logo; other kinds have none.
  virtual void SetLogoLedIndex(int /*index*/) {}

  // Notification links. Keyboard and mouse: by link type (1 or 9, 2 or 6);
  // opening a link replaces its reader. Mouse pad and headset: their one
  // link, opened only while it is closed.
  void OpenNotificationInterface(const std::string& path, int linkType);
  void OpenNotificationInterface(const std::string& path);
  void CloseNotificationInterface(int linkType);
  void CloseNotificationInterface();
  void ReopenNotificationInterface(const std::string& path, int linkType);
  void StartNotificationThread(int linkType);
  void StartNotificationThread();
  void StopNotificationThread(int linkType);
  void StopNotificationThread();
  // Every reader of the device; the device classes' destructors call it.
  void StopNotificationReaders();
  // A hardware-profile code (0x10pn or 0x11mn) from the device.
  void OnProfileNotification(uint16_t code);

  // The two transports; the shell opens and closes them.
  CHidTransport commandTransport;
  CHidTransport notifyTransport;

 protected:
  // One notification link of this kind, or null fields when the type is not
  // one of the kind's links.
  struct NotifyLink {
    CHidDevice* device = nullptr;
    std::atomic<int>* open = nullptr;
    std::mutex* lock = nullptr;
    NotificationReader* reader = nullptr;
    NotifyReaderColumn column = READER_COUNT;
    const NotifyKindRow* kind = nullptr;
  };
  NotifyLink FindNotifyLink(int linkType);
  void OpenLink(const NotifyLink& link, const std::string& path);
  void StartReader(const NotifyLink& link);
  // On the UI thread: what a reader handed on.
  void HandleNotification(NotifyAction action, uint16_t code, uint32_t resyncDelayMs);
  // Fills the panel lists from the macro list (macro.config, or the mouse
  // pad's and headset's ovrin_macro.config), default_light.json and
  // ovrin_light.config at lightListIndex; a list whose source array is
  // missing keeps its content, except the macro names, which start empty.
  void LoadPanelListFiles(const char* macroFile = "macro.config");
  // A page without a layout: no keys, LEDs or buttons.
  void ClearPageButtons();
  // Binds the page's profile selector, when it has one, to the kind's folders
  // and takes the selected profile's name.
  void BindProfilePanel();
  // Binds the page's light control and sets it up for this kind: its device
  // type, the page's lists (LoadPanelLists), then the mode list with the
  // brightness and speed maxima 4. False, and no lists loaded, when the page
  // has no light control.
  bool SetUpLightPanel();
  // Binds the page's key-assignment panel, sets it up for this kind with its
  // area hidden, and answers it; null when the page has none.
  DuiLib::CControlUI* SetUpKeySetPanel();
  static IKeySetControl* KeySetControlOf(DuiLib::CControlUI* panel);
  // The profile's default, user and custom light-list paths for profileName.
  void SetProfilePaths(CBasicProfiledata& profile) const;
  // Keyboard and mouse: reads the status block (unless closed, paused or out
  // of the receiver's range), marks byte 3 with the receiver link, hands it
  // to the battery strip and sends its byte 4 to the main window.
  void ReadStatusAndReport();
  // 1 only when the transport is open through the receiver and the link answers.
  int ReceiverLinkUp();

  std::array<uint8_t, 34> deviceInfo{};

  DuiLib::CControlUI* lightPanel = nullptr;  // answers ILightControl
  CDeviceProfileUI* profilePanel = nullptr;
  DuiLib::CControlUI* selectPanel = nullptr;
  DuiLib::CControlUI* deviceOption = nullptr;
  DuiLib::CMpDevicePowerUI* powerControl = nullptr;
  DuiLib::CTabLayoutUI* functionSwitch = nullptr;
  DuiLib::CTabLayoutUI* keyFunctionSwitch = nullptr;

  DuiLib::CDuiString pageXml;
  HWND mainWindow = nullptr;
  DuiLib::CDuiString profileName;
  // The memory-only state (no profile named) was traced.
  mutable bool memoryOnlyTraced_ = false;
  DuiLib::CDuiString lightConfigName;
  DuiLib::CDuiString kindName;
  int deviceType = 0;
  int interfaceRole = 0;
  int keyCount = 0;
  int ledCount = 0;
  int kindIndex = -1;
  int selectedKey = -1;
  int selectedSecondKey = -1;
  int functionTab = 1;
  std::vector<DuiLib::CDeviceKeyButtonUI*> keyButtons;
  std::vector<DuiLib::CDeviceKeyButtonUI*> lightButtons;
  std::vector<DuiLib::CDeviceKeyButtonUI*> previewButtons;
  const DuiLib::CControlUI* previewButtonsPanel = nullptr;  // what previewButtons were listed from
  KeyPositionMap keyPositionMap;
  std::vector<int> keyLedMap;
  std::vector<KeyListEntry> secondLayerKeys;
  LedFrame ledColors;
  JsonFileHelper jsonFileAccess;

  // The light engine: a device class installs its kind's engine, built on
  // ledColors, and its light thread; the base's generator and work-state
  // operations forward to the engine. The thread goes before the engine.
  std::unique_ptr<LightEngine> lightEngine;
  std::unique_ptr<LightThread> lightThread;

  std::atomic<int> controlLight{1};
  std::atomic<int> pointerOverWindow{1};

  std::vector<DuiLib::CDuiString> areaNameList;
  std::vector<DuiLib::CDuiString> modeNameList;
  std::vector<int> modeVisibleList;
  std::vector<DuiLib::CDuiString> customLightNameList;
  std::vector<DuiLib::CDuiString> macroNameList;
  std::vector<int> modeCodeTable;

  int hasPowerStatus = 0;
  std::atomic<int> statusPollPaused{0};
  DeviceMatchEntry matchEntry;
  int lightListIndex = 0;
  AudioLightInfo audioLightInfo{};
  std::map<int, int> reservedMap;

 private:
  mutable std::mutex lightInfoLock_;  // the light thread reads lightInfo
  bool connectionFinished_ = false;   // UI thread only
  LightInfo lightInfo{};
  NotificationReader cableReader_;
  NotificationReader receiverReader_;
};
