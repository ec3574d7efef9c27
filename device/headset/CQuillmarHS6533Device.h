#pragma once

#include <array>
#include <memory>
#include <vector>

#include "device/headset/CQuillmarLightingDevice.h"
#include "device/headset/HeadsetLedWriter.h"
#include "dui/CDuiString.h"
#include "storage/CHs6533Profiledata.h"

namespace DuiLib {
class CControlUI;
}

// The USB headset and its page: 13 LEDs driven frame by frame with output
// reports, the lighting block, and the sound settings kept per profile.
class CQuillmarHS6533Device : public CQuillmarLightingDevice {
 public:
  static constexpr int kBandCount = CHs6533Profiledata::kBandCount;
  static constexpr int kCustomEqType = CHs6533Profiledata::kCustomPreset;

  // The working SystemSetStages record.
  struct SystemSetStages {
    int MagicEnable = 0;
    int MagicType = 0;
    int EqType = 0;
    int CustomEqSeletIndex = 0;
    int MicInSelect = 0;
    int MicInValue = 0;
    int MicMoniterSelect = 0;
    int MicMoniterValue = 0;
  };

  CQuillmarHS6533Device();
  ~CQuillmarHS6533Device() override;

  LPCTSTR GetClass() const override { return "QuillmarHS6533Device"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void InitPage() override;
  void PushLightFrame() override { WriteHeadsetLeds(); }
  void OnDeviceConnected() override;
  int LoadProfile() override;
  void RefreshPage() override;

  virtual void BuildPage();

  // Shows the frame on the light buttons and hands its twelve LED reports to
  // the headset's writer thread; never waits for the headset.
  void WriteHeadsetLeds();

  const SystemSetStages& GetSystemSetStages() const { return systemSetStages; }
  const std::vector<int>& GetEqGains() const { return eqGains; }
  const std::vector<DuiLib::CDuiString>& GetCustomEqNames() const { return customEqNames; }
  const HeadsetLedWriter& ledWriter() const { return *ledWriter_; }

 protected:
  CBasicProfiledata& Profile() override { return profileData; }
  // Ten gains, zeros for what `gains` lacks.
  static std::vector<int> TenGains(std::vector<int> gains);

  CHs6533Profiledata profileData;
  DuiLib::CControlUI* voicePanel = nullptr;
  DuiLib::CControlUI* magicPanel = nullptr;
  SystemSetStages systemSetStages;
  int monitorMuted = 0;
  int micMuted = 0;
  std::array<std::vector<uint8_t>, 5> propertyBuffers;
  std::vector<int> eqGains = std::vector<int>(kBandCount, 0);
  std::vector<DuiLib::CDuiString> customEqNames;

 private:
  std::unique_ptr<HeadsetLedWriter> ledWriter_;
};
