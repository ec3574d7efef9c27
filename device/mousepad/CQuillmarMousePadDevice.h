#pragma once

#include "device/headset/CQuillmarLightingDevice.h"
#include "storage/CBasicProfiledata.h"

// The mouse pad and its page: 15 LEDs it runs itself from the lighting block;
// the light engine only previews the effect on the page.
class CQuillmarMousePadDevice : public CQuillmarLightingDevice {
 public:
  CQuillmarMousePadDevice();
  ~CQuillmarMousePadDevice() override;

  LPCTSTR GetClass() const override { return "QuillmarMousePadDevice"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void InitPage() override;
  void OnDeviceConnected() override;
  int LoadProfile() override;
  void RefreshPage() override;

  virtual void BuildPage();
  // Begin, device information, End while the transport is open.
  void ReadDeviceInfo(int ignored);

 protected:
  CBasicProfiledata& Profile() override { return profileData; }

  CBasicProfiledata profileData;
};
