#include "device/headset/CQuillmarLightingDevice.h"

#include <string>

#include "controls/CMpDevicePowerUI.h"
#include "device/ILightControl.h"
#include "device/headset/LightingParameterTransfer.h"
#include "device/page/KeyButtonBinding.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"

using DuiLib::CControlUI;
using DuiLib::CDuiString;

namespace {

// The main window's messages: a resynchronised profile (wParam the hardware
// profile) and a device status (wParam status byte 4).
constexpr UINT kDeviceProfileMessage = 0x0D00;
constexpr UINT kDeviceStatusMessage = 0x0D01;
constexpr uint32_t kStatusBytes = 6;

}  // namespace

CQuillmarLightingDevice::CQuillmarLightingDevice(int type, LightKind kind, const char* traceName)
    : traceName_(traceName) {
  SetDeviceType(type, 0);
  auto engine = std::make_unique<LightingBlockLightEngine>(kind, ledColors, blockModeSpeed);
  lightThread = std::make_unique<LightThread>(*engine, commandTransport);
  lightEngine = std::move(engine);
}

CQuillmarLightingDevice::~CQuillmarLightingDevice() {
  lightThread->StopLightThread();
  StopNotificationReaders();
}

void CQuillmarLightingDevice::SetParameterBlock(const LightingParameterBlock& block) {
  parameterBlock = block;
  blockModeSpeed.mode = block[LPB_MODE];
  blockModeSpeed.speed = block[LPB_SPEED];
}

bool CQuillmarLightingDevice::BuildLightingPage(const char* containerName) {
  if (pageXml.IsEmpty()) {
    ClearPageButtons();
    return false;
  }
  CControlUI* container = FindSubControl(containerName);
  if (container == nullptr) return false;
  BindKeyButtons(container, keyButtons, lightButtons);
  if (selectPanel == nullptr) selectPanel = container;
  BindProfilePanel();
  SetUpLightPanel();
  return true;
}

void CQuillmarLightingDevice::LoadPanelLists() { LoadPanelListFiles("ovrin_macro.config"); }

int CQuillmarLightingDevice::ApplyProfile() {
  CBasicProfiledata& profile = Profile();
  ApplyLighting(profile.GetLightInfo());
  // The engine takes its per-key records and effect list under its own locks.
  lightEngine->SetKeyEffects(profile.GetLightList());
  profile.LoadCustomLightList(profile.GetCustomLightListPath());
  lightEngine->SetEffectList(profile.GetCustomLightEffect());
  return 1;
}

int CQuillmarLightingDevice::ApplyLighting(const LightInfo& info) {
  CQuillmarUSBDevice::SetLightInfo(info);
  LightingParameterBlock block = parameterBlock;
  ApplyLightInfoToBlock(block, info);
  SetParameterBlock(block);
  return 1;
}

void CQuillmarLightingDevice::BeginConnection() {
  deviceBytesKnown_ = false;
  scratchReadTried_ = false;
}

int CQuillmarLightingDevice::ReadParameters(int& hardwareProfile, int) {
  commandTransport.SetLightSyncFlag(0);
  const std::optional<LightingBlockRead> read =
      ReadLightingParameterBlock(commandTransport, traceName_);
  if (!read) return 0;
  SetParameterBlock(StoredLightingBlock(read->bytes, read->hardwareProfile, modeCodeTable));
  hardwareProfile = read->hardwareProfile;
  deviceBytesKnown_ = true;
  return 1;
}

int CQuillmarLightingDevice::WriteParameters(int profileSlot, int, int, int, int) {
  if (!commandTransport.IsOpen()) return HID_ERR_NOT_OPEN;
  if (!deviceBytesKnown_ && !scratchReadTried_) {
    // The direction and bytes 9-20 go back as the device holds them.
    scratchReadTried_ = true;
    if (const auto read = ReadLightingParameterBlock(commandTransport, traceName_)) {
      LightingParameterBlock block = parameterBlock;
      KeepDeviceBytes(block, StoredLightingBlock(read->bytes, read->hardwareProfile, modeCodeTable));
      SetParameterBlock(block);
      deviceBytesKnown_ = true;
    }
  }
  return WriteLightingParameterBlock(commandTransport, WireLightingBlock(parameterBlock, modeCodeTable),
                                     profileSlot, traceName_);
}

void CQuillmarLightingDevice::ResyncFromDevice() {
  int hardwareProfile = parameterBlock[LPB_PROFILE];
  ReadParameters(hardwareProfile, 0);
  if (mainWindow != nullptr) {
    ::SendMessage(mainWindow, kDeviceProfileMessage, static_cast<WPARAM>(hardwareProfile), 0);
  }
}

void CQuillmarLightingDevice::ReadStatus() {
  if (!commandTransport.IsOpen()) return;
  uint8_t status[kStatusBytes] = {};
  const int result = commandTransport.ReadStatus(status, kStatusBytes, 0);
  if (result != HID_OK) {
    DebugOutput(std::string(traceName_) + ": status read failed (" + std::to_string(result) + ")");
    return;
  }
  status[3] = commandTransport.linkMode.load() != 0 ? 1 : 0;
  if (powerControl != nullptr) powerControl->UpdatePowerStatus(status, kStatusBytes);
  if (mainWindow != nullptr) ::SendMessage(mainWindow, kDeviceStatusMessage, status[4], 0);
}

void CQuillmarLightingDevice::UpdateProfilePaths() { SetProfilePaths(Profile()); }

CDuiString CQuillmarLightingDevice::GetProfilePath() { return Profile().GetUserProfilePath(); }

int CQuillmarLightingDevice::SaveProfile() {
  const int result = Profile().SaveEntry();
  if (result != 0) DebugOutput(std::string(traceName_) + ": profile not saved");
  return result;
}

void CQuillmarLightingDevice::SetLightListIndex(int index) {
  CQuillmarUSBDevice::SetLightListIndex(index);
  Profile().SetDeviceIndex(0);
}

void CQuillmarLightingDevice::SetLightInfo(LightInfo info) {
  CQuillmarUSBDevice::SetLightInfo(info);
  Profile().SetLightInfo(info);
}

void CQuillmarLightingDevice::LoadDefaultProfile() {
  UpdateProfilePaths();
  Profile().LoadEntry(GetDefaultProfilePath());
  ApplyProfile();
  SaveProfile();
  RefreshPage();
}
