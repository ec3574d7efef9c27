#include "device/mousepad/CQuillmarMousePadDevice.h"

#include "device/ILightControl.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CPaintManagerUI.h"
#include "skin/SkinContract.h"

CQuillmarMousePadDevice::CQuillmarMousePadDevice()
    : CQuillmarLightingDevice(DEVTYPE_MOUSEPAD, LightKind::MousePad, "mouse pad") {}

CQuillmarMousePadDevice::~CQuillmarMousePadDevice() {
  // Cooperative stops, each joined, while the hooks still exist.
  lightThread->StopLightThread();
  StopNotificationReaders();
}

void* CQuillmarMousePadDevice::GetInterface(const DuiLib::CDuiString& name) {
  if (name == "QuillmarMousePadDevice") return this;
  return CQuillmarLightingDevice::GetInterface(name);
}

void CQuillmarMousePadDevice::InitPage() {
  if (GetManager() != nullptr) GetManager()->AddNotifier(this);
  BuildPage();
}

void CQuillmarMousePadDevice::BuildPage() {
  BuildLightingPage(skin::mousepaddevice_xml::mousepad_device_key_light);
}

void CQuillmarMousePadDevice::ReadDeviceInfo(int) {
  if (!commandTransport.IsOpen()) return;
  commandTransport.BeginSession();
  commandTransport.ReadDeviceInfo(deviceInfo.data());
  commandTransport.EndSession();
}

void CQuillmarMousePadDevice::OnDeviceConnected() {
  BeginConnection();
  ReadDeviceInfo(0);
  LoadProfile();
  RefreshPage();
  lightThread->StartLightThread();
}

int CQuillmarMousePadDevice::LoadProfile() {
  UpdateProfilePaths();
  profileData.LoadEntry(profileData.GetUserProfilePath());
  ApplyProfile();
  return 1;
}

void CQuillmarMousePadDevice::RefreshPage() {
  LoadPanelLists();
  auto* panel =
      lightPanel
          ? static_cast<ILightControl*>(lightPanel->GetInterface(ILightControl::kInterfaceName))
          : nullptr;
  if (panel != nullptr) panel->SetLightInfo(GetLightInfo());
}
