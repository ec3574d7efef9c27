#include "device/CQuillmarUSBDevice.h"

#include <algorithm>

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "device/IKeySetControl.h"
#include "device/ILightControl.h"
#include "device/page/KeyButtonBinding.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CBasicProfiledata.h"
#include "storage/CDeviceProfileUI.h"

using DuiLib::CControlUI;
using DuiLib::CDuiString;
using DuiLib::CTabLayoutUI;

namespace {

// The pages of the two function tab layouts per function id; -1 leaves the
// key page as it is.
struct FunctionPages {
  int function;
  int page;
  int keyPage;
};

constexpr FunctionPages kFunctionPages[] = {
    {2, 0, 1}, {6, 0, 1}, {3, 1, -1}, {8, 1, -1}, {5, 2, -1}, {7, 0, 2},
};

FunctionPages PagesFor(int function, int deviceType) {
  if (function == 4) {
    const bool keyboardOrMouse = deviceType == DEVTYPE_KEYBOARD || deviceType == DEVTYPE_MOUSE;
    return keyboardOrMouse ? FunctionPages{4, 3, -1} : FunctionPages{4, 0, 2};
  }
  for (const FunctionPages& row : kFunctionPages) {
    if (row.function == function) return row;
  }
  return {function, 0, 0};
}

CTabLayoutUI* FindTabLayout(DuiLib::CContainerUI& page, const char* name) {
  CControlUI* found = page.FindSubControl(name);
  return found ? static_cast<CTabLayoutUI*>(found->GetInterface("TabLayout")) : nullptr;
}

}  // namespace

CQuillmarUSBDevice::CQuillmarUSBDevice() = default;

CQuillmarUSBDevice::~CQuillmarUSBDevice() {
  if (DuiLib::CPaintManagerUI* manager = GetManager()) manager->RemoveNotifier(this);
  // The device classes have stopped their readers already; this only catches
  // a class that did not, so no reader outlives the transports.
  StopNotificationReaders();
  keyButtons.clear();
  lightButtons.clear();
  keyPositionMap.clear();
  keyLedMap.clear();
  secondLayerKeys.clear();
}

void CQuillmarUSBDevice::SetManager(DuiLib::CPaintManagerUI* manager, CControlUI* parent,
                                    bool init) {
  // A page that listens to its window's notifications stops when it leaves
  // the window: a later one (another page's teardown) must not reach it.
  if (m_pManager != nullptr && m_pManager != manager) m_pManager->RemoveNotifier(this);
  CHorizontalLayoutUI::SetManager(manager, parent, init);
}

void* CQuillmarUSBDevice::GetInterface(const CDuiString& name) {
  return CHorizontalLayoutUI::GetInterface(name);
}

void CQuillmarUSBDevice::InitPage() {
  if (pageXml.IsEmpty()) {
    ClearPageButtons();
    if (lightEngine) lightEngine->SetKeyEffects({});
    return;
  }
  selectPanel = FindSelectPanel(this);
  BindKeyButtons(selectPanel, keyButtons, lightButtons);
}

void CQuillmarUSBDevice::ClearPageButtons() {
  keyCount = 0;
  ledCount = 0;
  ledColors.Resize(0);
  lightButtons.clear();
  keyButtons.clear();
}

void CQuillmarUSBDevice::BindProfilePanel() {
  auto* profiles =
      dynamic_cast<CDeviceProfileUI*>(FindSubControl(skin::DeviceProfile_xml::DeviceProfileItem));
  if (profiles == nullptr) return;
  profilePanel = profiles;
  profiles->SetDeviceKind(deviceType);
  profiles->SetFolders(GetUserDataFolder(), GetDefaultProfilePath());
  profiles->InitProfiles();
  profiles->SelectPageTab(1);
  profileName = profiles->GetSelectedProfileId();
}

bool CQuillmarUSBDevice::SetUpLightPanel() {
  CControlUI* light = FindSubControl(skin::LightControl_xml::LightControlItem);
  auto* panel = light ? static_cast<ILightControl*>(light->GetInterface(ILightControl::kInterfaceName))
                      : nullptr;
  if (panel == nullptr) return false;
  lightPanel = light;
  panel->SetDeviceType(deviceType);
  LoadPanelLists();
  panel->InitModeList({modeNameList, modeVisibleList, 4, 4});
  return true;
}

DuiLib::CControlUI* CQuillmarUSBDevice::SetUpKeySetPanel() {
  CControlUI* found = FindSubControl(skin::KeySetControl_xml::KeySetControlItem);
  IKeySetControl* panel = KeySetControlOf(found);
  if (panel == nullptr) return nullptr;
  panel->BindControls();
  panel->SetDeviceType(deviceType);
  panel->ShowKeySetLayout(false);
  panel->SetOwnerWindow(mainWindow);
  return found;
}

IKeySetControl* CQuillmarUSBDevice::KeySetControlOf(DuiLib::CControlUI* panel) {
  return panel ? static_cast<IKeySetControl*>(panel->GetInterface(IKeySetControl::kInterfaceName))
               : nullptr;
}

void CQuillmarUSBDevice::SetProfilePaths(CBasicProfiledata& profile) const {
  const CDuiString folder = GetUserDataFolder();
  profile.SetDefaultProfilePath(GetDefaultProfilePath());
  if (profileName.IsEmpty() || folder.IsEmpty()) {
    // No list entry names a file: settings live in memory until one does.
    if (!profile.GetUserProfilePath().IsEmpty() || !memoryOnlyTraced_) {
      DebugOutput(std::string(kindName.str()) +
                  ": no stored profile list names a profile; settings are kept in memory and "
                  "not saved\n");
      memoryOnlyTraced_ = true;
    }
    profile.ClearUserProfilePath();
  } else {
    memoryOnlyTraced_ = false;
    profile.SetUserProfilePath(folder + profileName + ".Json");
  }
  profile.SetCustomLightListPath(folder + lightConfigName + ".config");
}

void CQuillmarUSBDevice::SetLedColor(int index, uint32_t color) {
  if (index >= 0) ledColors.Set(static_cast<size_t>(index), color);
}

uint32_t CQuillmarUSBDevice::GetLedColor(int index) {
  return index >= 0 ? ledColors.Get(static_cast<size_t>(index)) : 0;
}

void CQuillmarUSBDevice::SelectFunctionTab(int functionId) {
  functionTab = functionId;
  if (functionSwitch == nullptr) functionSwitch = FindTabLayout(*this, "device_function_switch");
  if (keyFunctionSwitch == nullptr) {
    keyFunctionSwitch = FindTabLayout(*this, "device_key_function_switch");
  }
  if (functionSwitch == nullptr || keyFunctionSwitch == nullptr) return;
  const FunctionPages pages = PagesFor(functionId, deviceType);
  functionSwitch->SelectItem(pages.page);
  if (pages.keyPage >= 0) keyFunctionSwitch->SelectItem(pages.keyPage);
}

LightInfo CQuillmarUSBDevice::GetLightInfo() const {
  std::lock_guard lock(lightInfoLock_);
  return lightInfo;
}

void CQuillmarUSBDevice::SetLightInfo(LightInfo info) {
  {
    std::lock_guard lock(lightInfoLock_);
    lightInfo = info;
  }
  if (lightEngine) lightEngine->SetLightInfo(info);
}

ILightControl* CQuillmarUSBDevice::GetLightControl() const {
  return lightPanel
             ? static_cast<ILightControl*>(lightPanel->GetInterface(ILightControl::kInterfaceName))
             : nullptr;
}

void CQuillmarUSBDevice::SetAudioLightInfo(AudioLightInfo info) {
  audioLightInfo = info;
  if (ILightControl* panel = GetLightControl()) panel->SetAudioLightInfo(info);
}

AudioLightInfo CQuillmarUSBDevice::GetAudioLightInfo(int takeColourButton) {
  ILightControl* panel = GetLightControl();
  if (panel != nullptr) audioLightInfo = panel->GetAudioLightInfo(takeColourButton);
  return audioLightInfo;
}

void CQuillmarUSBDevice::SetKeyCount(int count) {
  count = std::max(count, 0);
  if (count == keyCount) return;
  keyCount = count;
  keyButtons.resize(static_cast<size_t>(count), nullptr);
}

void CQuillmarUSBDevice::SetLedCount(int count) {
  count = std::max(count, 0);
  if (count != ledCount) {
    ledCount = count;
    lightButtons.resize(static_cast<size_t>(count), nullptr);
    ledColors.Resize(static_cast<size_t>(count));
  }
  ledColors.Clear();
  // One empty per-key record per LED: none draws until a profile gives them.
  if (lightEngine) lightEngine->SetKeyEffects(std::vector<LightListEntry>(count));
}

void CQuillmarUSBDevice::SetDeviceType(int type, int role) {
  deviceType = type;
  interfaceRole = role;
}

void CQuillmarUSBDevice::SetInterfaceRole(int role) {
  if (role != interfaceRole) interfaceRole = role;
}

void CQuillmarUSBDevice::SetMatchEntry(const DeviceMatchEntry& entry) {
  matchEntry = entry;
  SetDeviceType(entry.deviceType, 0);
  SetInterfaceRole(entry.interfaceRole);
}

void CQuillmarUSBDevice::SetPowerControl(DuiLib::CMpDevicePowerUI* strip) {
  powerControl = strip;
  if (powerControl != nullptr) powerControl->ShowPowerLayout(hasPowerStatus != 0);
}

void CQuillmarUSBDevice::SetHasPowerStatus(int flag) {
  hasPowerStatus = flag;
  if (powerControl != nullptr) powerControl->ShowPowerLayout(hasPowerStatus != 0);
}

void CQuillmarUSBDevice::SetStatusPollPaused(int flag) {
  if (hasPowerStatus != 0) statusPollPaused = flag;
}

void CQuillmarUSBDevice::SetControlLightFlag(int flag) {
  controlLight = flag;
  // A closed transport answers HID_ERR_NOT_OPEN and sends nothing.
  if (flag != 0 && deviceType == DEVTYPE_KEYBOARD) commandTransport.SendControlLight();
}

CDuiString CQuillmarUSBDevice::GetDefaultDataFolder() const {
  return CDuiString(platform::GetDefaultDataFolder());
}

CDuiString CQuillmarUSBDevice::GetDefaultProfilePath() const {
  return GetDefaultDataFolder() + kindName + ".Json";
}

CDuiString CQuillmarUSBDevice::GetUserDataFolder() const {
  if (kindName.IsEmpty()) return CDuiString(platform::GetUserDataFolder());
  return CDuiString(platform::GetDeviceDataFolder(kindName.str()));
}

CQuillmarUSBDevice::PreviewStamp CQuillmarUSBDevice::GetPreviewStamp() const {
  // The buttons by address only: a rebuilt page has other buttons.
  uint64_t buttons = reinterpret_cast<uintptr_t>(selectPanel) ^ lightButtons.size();
  for (const DuiLib::CDeviceKeyButtonUI* button : lightButtons)
    buttons = buttons * 0x100000001B3ull ^ reinterpret_cast<uintptr_t>(button);
  return {ledColors.Changes(),
          static_cast<uint64_t>(static_cast<uint32_t>(controlLight.load())) << 32 |
              static_cast<uint32_t>(functionTab),
          buttons, DuiLib::CDeviceKeyButtonUI::VisibilityGeneration()};
}

const std::vector<DuiLib::CDeviceKeyButtonUI*>& CQuillmarUSBDevice::GetPreviewButtons() {
  if (previewButtonsPanel == selectPanel) return previewButtons;
  previewButtons.clear();
  previewButtonsPanel = selectPanel;
  if (selectPanel == nullptr) return previewButtons;
  selectPanel->FindControl(
      [](CControlUI* control, void* list) -> CControlUI* {
        if (auto* key = static_cast<DuiLib::CDeviceKeyButtonUI*>(
                control->GetInterface("DeviceKeyButton")))
          static_cast<std::vector<DuiLib::CDeviceKeyButtonUI*>*>(list)->push_back(key);
        return nullptr;  // visit every control
      },
      &previewButtons, 0);
  return previewButtons;
}

void CQuillmarUSBDevice::Notify(DuiLib::TNotifyUI& msg) {
  // Every notification of the window comes here (timers a few hundred times
  // a second): one outside the page is dropped before any search by name.
  if (msg.pSender == nullptr) return;
  const CControlUI* ancestor = msg.pSender;
  while (ancestor != nullptr && ancestor != this) ancestor = ancestor->GetParent();
  if (ancestor == nullptr || FindSubControl(msg.pSender->GetName()) != msg.pSender) return;
  DebugOutput("测试成功   、n");
  NotifyPump(msg);
}

void CQuillmarUSBDevice::SetUpPage(const PageSetup& setup) {
  SetPageXml(setup.pageXml);
  SetMainWindow(setup.mainWindow);
  SetKeyCount(setup.keyCount);
  SetLedCount(setup.ledCount);
  SetKindIndex(setup.kindIndex);
  SetHasPowerStatus(setup.hasPowerStatus);
  SetLogoLedIndex(setup.logoLedIndex);  // only the mouse keeps it
  SetProfileName(setup.profileName);
  SetKindName(setup.kindName);
  SetPowerControl(setup.powerControl);
  SetMatchEntry(setup.matchEntry);
  SetLightListIndex(setup.lightListIndex);
  SetLightConfigName(setup.lightConfigName);
  InitPage();
}
