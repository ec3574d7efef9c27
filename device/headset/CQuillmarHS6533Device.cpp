#include "device/headset/CQuillmarHS6533Device.h"

#include "device/ILightControl.h"
#include "device/headset/IVoicePanel.h"
#include "device/light/LightFramePush.h"
#include "device/tables/DeviceTypes.h"
#include "platform/audiochip/AudioChipLibrary.h"
#include "dui/core/CPaintManagerUI.h"
#include "skin/SkinContract.h"

namespace {

constexpr size_t kPropertyBufferSize = 1024;

}  // namespace

CQuillmarHS6533Device::CQuillmarHS6533Device()
    : CQuillmarLightingDevice(DEVTYPE_HEADSET, LightKind::Headset, "headset"),
      ledWriter_(std::make_unique<HeadsetLedWriter>(commandTransport.cableInterface)) {
  // The LED stream follows the light thread's frames, not the UI's clock.
  lightThread->SetPassDone([this] { WriteHeadsetLeds(); });
}

CQuillmarHS6533Device::~CQuillmarHS6533Device() {
  // Cooperative stops, each joined, while the hooks still exist.
  lightThread->StopLightThread();
  StopNotificationReaders();
  ledWriter_.reset();
}

void* CQuillmarHS6533Device::GetInterface(const DuiLib::CDuiString& name) {
  if (name == "QuillmarHS6533Device") return this;
  return CQuillmarLightingDevice::GetInterface(name);
}

void CQuillmarHS6533Device::InitPage() {
  if (GetManager() != nullptr) GetManager()->AddNotifier(this);
  BuildPage();
  InitAudioChip();
}

void CQuillmarHS6533Device::BuildPage() {
  if (!BuildLightingPage(skin::hs6533device_xml::hs6533_device_key_light)) return;
  magicPanel = FindSubControl(skin::MagicControl_xml::MagicControlItem);
  voicePanel = FindSubControl(skin::Voice6533Control_xml::Voice6533ControlItem);
  if (IMagicPanel* magic = Magic()) magic->SetDeviceType(deviceType);
  if (IVoicePanel* voice = Voice()) voice->SetDeviceType(deviceType);
  for (auto& buffer : propertyBuffers) buffer.assign(kPropertyBufferSize, 0);
}

void CQuillmarHS6533Device::OnDeviceConnected() {
  BeginConnection();
  // Endpoints exist only while the headset is plugged in. They are chosen
  // (and defaulted) first, so the profile's equaliser that LoadProfile sends,
  // and the chip's values it reads back, reach the chip found now.
  ChooseAudioDevices(false);
  LoadProfile();
  RefreshPage();
  ledWriter_->SendNextFrame();
  lightThread->StartLightThread();
}

std::vector<int> CQuillmarHS6533Device::TenGains(std::vector<int> gains) {
  gains.resize(kBandCount, 0);
  return gains;
}

int CQuillmarHS6533Device::LoadProfile() {
  UpdateProfilePaths();
  profileData.LoadEntry(profileData.GetUserProfilePath());
  ApplyProfile();
  const std::array<int, 8> stages = profileData.GetSystemSetStages();
  systemSetStages = {stages[0], stages[1], stages[2], stages[3],
                     stages[4], stages[5], stages[6], stages[7]};
  eqGains = TenGains(systemSetStages.EqType == kCustomEqType
                         ? profileData.GetCustomEqValues(systemSetStages.CustomEqSeletIndex)
                         : profileData.GetEqPresetValues(systemSetStages.EqType));
  customEqNames = profileData.GetCustomEqNames();
  SyncChipWithProfile();
  return 1;
}

void CQuillmarHS6533Device::LoadDefaultProfile() {
  CQuillmarLightingDevice::LoadDefaultProfile();
  SyncChipWithProfile();
  RefreshPage();
}

void CQuillmarHS6533Device::SyncChipWithProfile() {
  if (systemSetStages.EqType >= 1 && systemSetStages.EqType <= kCustomEqType) WriteEqualiserBands();
  ReadChipSettings();
}

void CQuillmarHS6533Device::RefreshPage() {
  LoadPanelLists();
  auto* panel =
      lightPanel
          ? static_cast<ILightControl*>(lightPanel->GetInterface(ILightControl::kInterfaceName))
          : nullptr;
  if (panel != nullptr) panel->SetLightInfo(GetLightInfo());
  const SystemSetStages& s = systemSetStages;
  if (IMagicPanel* magic = Magic()) {
    magic->SetMagicEnable(s.MagicEnable != 0);
    magic->SelectMagicOption(s.MagicType);
  }
  if (IVoicePanel* voice = Voice()) {
    voice->SetMicInChecked(s.MicInSelect != 0);
    voice->SetMicInLevel(s.MicInValue);
    voice->SetMicMoniterChecked(s.MicMoniterSelect != 0);
    voice->SetMicMoniterLevel(s.MicMoniterValue);
    voice->SelectEqPreset(s.EqType);
    voice->RemoveAllCustomEq();
    for (const DuiLib::CDuiString& name : customEqNames) voice->AddCustomEq(name);
    voice->SelectCustomEq(s.CustomEqSeletIndex);
    voice->EnableCustomEq(s.EqType == kCustomEqType);
    for (int band = 0; band < kBandCount; ++band) voice->SetEqBandValue(band, eqGains[band]);
  }
}

void CQuillmarHS6533Device::OnPreviewTick() {
  if (platform::audiochip::TakeEndpointsAdded() && ChooseAudioDevices(false)) {
    SyncChipWithProfile();
    RefreshPage();
  }
}

void CQuillmarHS6533Device::PushLightFrame() {
  ::PushLightFrame(ledColors, lightButtons, controlLight.load());
}

void CQuillmarHS6533Device::WriteHeadsetLeds() {
  if (controlLight.load() == 0) return;
  if (commandTransport.IsOpen()) ledWriter_->Offer(ledColors);
}
