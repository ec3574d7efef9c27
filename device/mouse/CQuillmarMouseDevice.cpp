#include "device/mouse/CQuillmarMouseDevice.h"

#include <algorithm>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/ILightControl.h"
#include "device/light/LightFramePush.h"
#include "device/light/PointerLightEngine.h"
#include "device/notify/LastSyncRequest.h"
#include "device/tables/DeviceTypes.h"
#include "platform/trace/DebugOutput.h"
#include "storage/CDeviceProfileUI.h"

using DuiLib::CDuiString;

namespace {

constexpr uint8_t kMacroGroup = 0x70;
constexpr uint8_t kRepeatedMacroGroup = 0x71;

}  // namespace

CQuillmarMouseDevice::CQuillmarMouseDevice() {
  SetDeviceType(DEVTYPE_MOUSE, 0);
  lightEngine = std::make_unique<PointerLightEngine>(LightKind::Mouse, ledColors);
  lightThread = std::make_unique<LightThread>(*lightEngine, commandTransport);
  // One lit running-light cell; the engine seeds again on every mode change.
  ClearLedArrays();
  lightEngine->work().barColumns[0] = 1;
  logoLedIndex = -1;
}

CQuillmarMouseDevice::~CQuillmarMouseDevice() {
  logoLedButtons.clear();
  // Cooperative stops, each joined, while the hooks still exist.
  lightThread->StopLightThread();
  StopNotificationReaders();
}

void* CQuillmarMouseDevice::GetInterface(const CDuiString& name) {
  if (name == "QuillmarMouseDevice") return this;
  return CQuillmarUSBDevice::GetInterface(name);
}

void CQuillmarMouseDevice::InitPage() { BuildPage(); }

void CQuillmarMouseDevice::OnMouseLightEvent() {
  static_cast<PointerLightEngine&>(*lightEngine).OnMouseLightEvent();
}

void CQuillmarMouseDevice::LoadPanelLists() { LoadPanelListFiles(); }

void CQuillmarMouseDevice::SetLightListIndex(int index) {
  CQuillmarUSBDevice::SetLightListIndex(index);
  profileData.SetDeviceIndex(0);
}

void CQuillmarMouseDevice::SetLightInfo(LightInfo info) {
  CQuillmarUSBDevice::SetLightInfo(info);
  profileData.SetLightInfo(info);
}

void CQuillmarMouseDevice::StoreHardwareProfile(int profile, int value) {
  parameterState.hardwareProfile = static_cast<uint8_t>(profile & 0x0F);
  // A 0x11 code also names the stage the device made active.
  if (value >= 0) rawBlock[MBP_ACTIVE_STAGE] = static_cast<uint8_t>(value);
}

void CQuillmarMouseDevice::UpdateProfilePaths() { SetProfilePaths(profileData); }

CDuiString CQuillmarMouseDevice::GetProfilePath() { return profileData.GetUserProfilePath(); }

int CQuillmarMouseDevice::SaveProfile() {
  const int result = profileData.SaveEntry();
  if (result != 0) DebugOutput("mouse: profile not saved");
  return result;
}

int CQuillmarMouseDevice::ApplyProfile() {
  ApplyLighting(profileData.GetLightInfo());
  // The engine takes its per-key records and effect list under its own locks.
  lightEngine->SetKeyEffects(profileData.GetLightList());
  profileData.LoadCustomLightList(profileData.GetCustomLightListPath());
  lightEngine->SetEffectList(profileData.GetCustomLightEffect());
  return 1;
}

int CQuillmarMouseDevice::ApplyLighting(const LightInfo& info) {
  CQuillmarUSBDevice::SetLightInfo(info);
  const uint8_t before = parameterState.mode;
  parameterState.mode = info.SelectItem;
  parameterState.brightness = info.Light;
  parameterState.speed = info.Speed;
  parameterState.multiColor = info.MultiColor;
  parameterState.red = info.Red;
  parameterState.green = info.Green;
  parameterState.blue = info.Blue;
  // The light pass owns the work arrays: it clears and seeds them itself.
  if (info.SelectItem != before) lightEngine->RequestModeReset();
  return 1;
}

int CQuillmarMouseDevice::LoadProfile() {
  UpdateProfilePaths();
  profileData.LoadEntry(profileData.GetUserProfilePath());
  keyList = profileData.GetKeyList();
  MarkChangedKeys();
  ApplyProfile();
  dpiStages = profileData.GetDpiStages();
  systemStages = MouseSystemStages::FromWords(profileData.GetSystemStages());
  return 1;
}

void CQuillmarMouseDevice::LoadDefaultProfile() {
  UpdateProfilePaths();
  profileData.LoadEntry(GetDefaultProfilePath());
  keyList = profileData.GetKeyList();
  ApplyProfile();
  dpiStages = profileData.GetDpiStages();
  systemStages = MouseSystemStages::FromWords(profileData.GetSystemStages());
  SaveProfile();
  RefreshPage();
}

void CQuillmarMouseDevice::RefreshPage() {
  LoadPanelLists();
  ShowKeyAssignments();
  auto* panel =
      lightPanel
          ? static_cast<ILightControl*>(lightPanel->GetInterface(ILightControl::kInterfaceName))
          : nullptr;
  if (panel != nullptr) panel->SetLightInfo(GetLightInfo());
  const size_t shown = std::min<size_t>(dpiStages.size(), kStages);
  for (size_t i = 0; i < shown; ++i) {
    const DpiStage stage = dpiStages[i];
    const int index = static_cast<int>(i);
    ShowDpiStageLayout(index, stage.active);
    ShowDpiSlider(index, stage.dpiX);
    SetDpiStageColour(index, 0xFF000000u | stage.red << 16 | stage.green << 8 | stage.blue);
  }
  ShowPollingRate(systemStages.reportRate);
}

void CQuillmarMouseDevice::ClearMissingMacroKeys() {
  LoadPanelLists();
  const size_t macros = macroNameList.size();
  bool changed = false;
  for (KeyListEntry& entry : keyList) {
    const bool macro =
        entry.current.group == kMacroGroup || entry.current.group == kRepeatedMacroGroup;
    if (macro && entry.current.value >= macros) {
      entry.current = entry.defaults;
      changed = true;
    }
  }
  if (changed) {
    SetKeyAssignments(keyList);
    ShowKeyAssignments();
  }
}

void CQuillmarMouseDevice::SelectFunctionTab(int functionId) {
  CQuillmarUSBDevice::SelectFunctionTab(functionId);
  if (hintControl != nullptr) hintControl->SetVisible(false);
}

void CQuillmarMouseDevice::OnDeviceConnected() {
  ReadDeviceTables(0);
  LoadProfile();
  int hardwareProfile = 0;
  ReadParameters(hardwareProfile, 0);
  RefreshPage();
  lightThread->StartLightThread();
}

void CQuillmarMouseDevice::ResyncFromDevice() {
  if (lastSyncRequest.exchange(0) == 0x402) {
    if (profilePanel != nullptr) profilePanel->ResetSelectedProfile();
    LoadProfile();
  }
  int hardwareProfile = 0;
  ReadParameters(hardwareProfile, 0);
  RefreshPage();
}

void CQuillmarMouseDevice::PushLightFrame() {
  const int control = controlLight.load();
  ::PushLightFrame(ledColors, lightButtons, control);
  ::PushLightFrame(ledColors, logoLedButtons, control);
  if (control == 0 || logoControl == nullptr || logoLedIndex < 0 ||
      static_cast<size_t>(logoLedIndex) >= ledColors.size()) {
    return;
  }
  const LedColor led = ledColors.GetColor(static_cast<size_t>(logoLedIndex));
  logoControl->SetLightColor(ButtonLightColor(led), led.level, true);
}
