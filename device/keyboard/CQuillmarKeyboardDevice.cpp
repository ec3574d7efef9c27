#include "device/keyboard/CQuillmarKeyboardDevice.h"

#include <json/value.h>

#include <algorithm>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/ILightControl.h"
#include "device/keyboard/KeyboardDeviceTables.h"
#include "device/keyboard/KeyboardLightEngine.h"
#include "device/light/LightFramePush.h"
#include "device/light/LightFrameSender.h"
#include "device/notify/LastSyncRequest.h"
#include "device/page/KeyButtonBinding.h"
#include "device/page/MacroPanelBinding.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonAccess.h"
#include "storage/TextConversions.h"

using DuiLib::CControlUI;
using DuiLib::CDuiString;

namespace {

namespace page = skin::keyboarddevice_xml;

constexpr uint8_t kEdgeWaveMode = 13;
constexpr uint8_t kGridMode = 15;
constexpr uint8_t kRippleMode = 16;
constexpr uint8_t kSpiralMode = 22;

}  // namespace

CQuillmarKeyboardDevice::CQuillmarKeyboardDevice() {
  SetDeviceType(DEVTYPE_KEYBOARD, 0);
  auto engine = std::make_unique<KeyboardLightEngine>(ledColors, parameterState);
  lightThread = std::make_unique<LightThread>(*engine, commandTransport);
  lightEngine = std::move(engine);
  frameSender_ = std::make_unique<LightFrameSender>(commandTransport);
}

CQuillmarKeyboardDevice::~CQuillmarKeyboardDevice() {
  // Cooperative stops, each joined, while the hooks still exist.
  lightThread->StopLightThread();
  StopNotificationReaders();
  frameSender_.reset();
}

void* CQuillmarKeyboardDevice::GetInterface(const CDuiString& name) {
  if (name == "QuillmarKeyboardDevice") return this;
  return CQuillmarUSBDevice::GetInterface(name);
}

KeyboardLightEngine& CQuillmarKeyboardDevice::Engine() {
  return static_cast<KeyboardLightEngine&>(*lightEngine);
}

void CQuillmarKeyboardDevice::InitPage() {
  if (GetManager() != nullptr) GetManager()->AddNotifier(this);
  BuildPage();
}

void CQuillmarKeyboardDevice::BuildPage() {
  if (pageXml.IsEmpty()) {
    ClearPageButtons();
    lightEngine->SetKeyEffects({});
    return;
  }
  CControlUI* container = FindSubControl(page::keyboard_device_key_light);
  if (container == nullptr) return;
  BindKeyButtons(container, keyButtons, lightButtons);
  if (selectPanel == nullptr) selectPanel = container;

  BindProfilePanel();
  SetUpLightPanel();
  macroPanel = BindMacroPanel(*this, GetUserDataFolder());
  keySetPanel = SetUpKeySetPanel();
  GiveMacroNames(macroPanel, keySetPanel);
}

void CQuillmarKeyboardDevice::LoadPanelLists() { LoadPanelListFiles(); }

void CQuillmarKeyboardDevice::RefreshPage() {
  LoadPanelLists();
  ShowKeyAssignments();
  const LightInfo info = GetLightInfo();
  auto* panel =
      lightPanel
          ? static_cast<ILightControl*>(lightPanel->GetInterface(ILightControl::kInterfaceName))
          : nullptr;
  if (panel != nullptr) panel->SetLightInfo(info);
  SetAudioLightInfo(audioLightInfo);
  SetCustomLightGroup(info.CustomGroup);

  const auto low = [](uint32_t word) { return static_cast<int>(word & 0xFFFF); };
  const auto high = [](uint32_t word) { return static_cast<int>(word >> 16); };
  SetWinLockOption(high(systemStages[2]) != 0);
  SetWFlagOption(low(systemStages[2]) != 0);
  Set6FlagOption(low(systemStages[1]) != 0);
  ShowRepeatRate(low(systemStages[0]));
  ShowRepeatDelay(high(systemStages[0]));
  ClearRepeatTestInput();
  ShowRepeatInputTip();
  ShowPollingRate(high(systemStages[1]));
}

void CQuillmarKeyboardDevice::SelectFunctionTab(int functionId) {
  CQuillmarUSBDevice::SelectFunctionTab(functionId);
  DuiLib::CDeviceKeyButtonUI* fn =
      static_cast<size_t>(kFnKey) < keyButtons.size() ? keyButtons[kFnKey] : nullptr;
  if (functionId == 1) {
    if (fn != nullptr) fn->SetEnabled(true);
    MarkChangedKeys();
  } else if (functionId == 2 && fn != nullptr) {
    fn->SetEnabled(false);
  }
}

void CQuillmarKeyboardDevice::SetLightListIndex(int index) {
  CQuillmarUSBDevice::SetLightListIndex(index);
  profileData.SetDeviceIndex(0);
}

void CQuillmarKeyboardDevice::SetLightInfo(LightInfo info) {
  CQuillmarUSBDevice::SetLightInfo(info);
  profileData.SetLightInfo(info);
}

void CQuillmarKeyboardDevice::SetAudioLightInfo(AudioLightInfo info) {
  CQuillmarUSBDevice::SetAudioLightInfo(info);
  profileData.SetAudioLightInfo(info);
  Engine().SetAudioLightInfo(info);
}

void CQuillmarKeyboardDevice::OnDeviceKeyEvent(int position, int action) {
  if (action != kKeyPress && action != kKeyRelease) return;
  // The first key whose device position is the reported one; the map's
  // "none" never matches a report.
  const size_t keys = std::min<size_t>(keyPositionMap.size(), kKeyCount);
  for (size_t key = 0; key < keys; ++key) {
    if (keyPositionMap[key] == position && HasPosition(keyPositionMap, key, KeysOnDevice())) {
      Engine().QueueKeyEvent(static_cast<uint8_t>(key), static_cast<uint8_t>(action));
      return;
    }
  }
}

void CQuillmarKeyboardDevice::SetMusicLevels(const int* levels, int count) {
  if (levels == nullptr || count <= 0) return Engine().SetMusicLevels({});
  Engine().SetMusicLevels(std::span<const int>(levels, static_cast<size_t>(count)));
}

void CQuillmarKeyboardDevice::SetMusicBands(const int* values, int count) {
  if (values == nullptr || count <= 0) return Engine().SetMusicBands({});
  Engine().SetMusicBands(std::span<const int>(values, static_cast<size_t>(count)));
}

AudioLightInfo CQuillmarKeyboardDevice::GetAudioLightInfo(int takeColourButton) {
  return CQuillmarUSBDevice::GetAudioLightInfo(takeColourButton);
}

void CQuillmarKeyboardDevice::StoreHardwareProfile(int profile, int) {
  parameterState.hardwareProfile = static_cast<uint8_t>(profile & 0x0F);
}

void CQuillmarKeyboardDevice::UpdateProfilePaths() { SetProfilePaths(profileData); }

CDuiString CQuillmarKeyboardDevice::GetProfilePath() { return profileData.GetUserProfilePath(); }

int CQuillmarKeyboardDevice::SaveProfile() {
  const int result = profileData.SaveEntry();
  if (result != 0) DebugOutput("keyboard: profile not saved");
  return result;
}

int CQuillmarKeyboardDevice::LoadProfile() {
  UpdateProfilePaths();
  profileData.LoadEntry(profileData.GetUserProfilePath());
  keyList = profileData.GetKeyList();
  ApplyProfile();
  systemStages = profileData.GetSystemStages();
  return 1;
}

void CQuillmarKeyboardDevice::LoadDefaultProfile() {
  UpdateProfilePaths();
  profileData.LoadEntry(GetDefaultProfilePath());
  keyList = profileData.GetKeyList();
  ApplyProfile();
  systemStages = profileData.GetSystemStages();
  SaveProfile();
  RefreshPage();
}

int CQuillmarKeyboardDevice::ApplyProfile() {
  const LightInfo info = profileData.GetLightInfo();
  CQuillmarUSBDevice::SetLightInfo(info);
  audioLightInfo = profileData.GetAudioLightInfo();
  Engine().SetAudioLightInfo(audioLightInfo);
  TakeLightParameters(info);
  // The engine takes its per-key records and effect list under its own locks.
  lightEngine->SetKeyEffects(profileData.GetLightList());
  Engine().RequestPhaseRestart();
  profileData.LoadCustomLightList(profileData.GetCustomLightListPath());
  lightEngine->SetEffectList(profileData.GetCustomLightEffect());
  return 1;
}

int CQuillmarKeyboardDevice::ApplyLighting(const LightInfo& info) {
  CQuillmarUSBDevice::SetLightInfo(info);
  TakeLightParameters(info);
  Engine().RequestPhaseRestart();
  return 1;
}

void CQuillmarKeyboardDevice::TakeLightParameters(const LightInfo& info) {
  const uint8_t before = parameterState.mode;
  parameterState.mode = info.SelectItem;
  parameterState.brightness = info.Light;
  parameterState.speed = info.Speed;
  parameterState.colourful = info.MultiColor;
  parameterState.red = info.Red;
  parameterState.green = info.Green;
  parameterState.blue = info.Blue;
  parameterState.customGroup = info.CustomGroup;
  if (info.SelectItem != before || info.SelectItem == kCustomColourMode) {
    SetUpMode(info.SelectItem, false);
  }
}

void CQuillmarKeyboardDevice::SetUpMode(uint8_t mode, bool readFromDevice) {
  lightEngine->RequestModeReset();
  switch (mode) {
    case kCustomColourMode:
      if (readFromDevice) {
        ReadCustomKeyColours();
      } else {
        LoadCustomLightGroup();
      }
      break;
    case kEdgeWaveMode:
    case kGridMode:
    case kRippleMode:
    case kSpiralMode:
    default:
      // The other modes seed their own phases when their generators start.
      break;
  }
}

void CQuillmarKeyboardDevice::OnDeviceConnected() {
  ReadDeviceTables(0);
  LoadProfile();
  int hardwareProfile = 0;
  ReadParameters(hardwareProfile, 0);
  RefreshPage();
  lightThread->StartLightThread();
}

void CQuillmarKeyboardDevice::ResyncFromDevice() {
  if (lastSyncRequest.exchange(0) == 0x402) {
    if (profilePanel != nullptr) profilePanel->ResetSelectedProfile();
    LoadProfile();
    ResetKeyButtonMarks();
  }
  int hardwareProfile = 0;
  ReadParameters(hardwareProfile, 0);
  RefreshPage();
}

bool CQuillmarKeyboardDevice::StreamsLightFrames() const {
  return controlLight.load() != 0 && KeyboardModeStreams(parameterState.mode);
}

void CQuillmarKeyboardDevice::PushLightFrame() {
  std::array<uint8_t, kKeyCount> leds;
  leds.fill(kNoLed);
  for (size_t i = 0; i < leds.size() && i < keyLedMap.size(); ++i) {
    leds[i] = static_cast<uint8_t>(std::clamp(keyLedMap[i], 0, kNoLed));
  }
  KeyboardFrameState state;
  state.controlLight = controlLight.load();
  state.functionTab = functionTab;
  state.mode = parameterState.mode;
  state.ledCount = static_cast<uint8_t>(std::min(KeysOnDevice(), kKeyCount));
  state.keyLedMap = leds;
  PushKeyboardLightFrame(ledColors, lightButtons, state, *frameSender_);
}

CDuiString CQuillmarKeyboardDevice::PageLanguageText(const char* key) {
  if (textLabel == nullptr) textLabel = FindSubControl(page::text_test);
  if (textLabel == nullptr) return {};
  textLabel->SetText(key);
  return textLabel->GetText();
}
