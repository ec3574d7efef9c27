#pragma once

#include "device/ILightControl.h"
#include "dui/core/CControlUI.h"

namespace devicetest {

// The lighting panel of a page test: keeps the device type and modes it was
// set up with, the record it shows and the custom group chosen (-1 until one is).
class TestLightPanel : public DuiLib::CControlUI, public ILightControl {
 public:
  void* GetInterface(const DuiLib::CDuiString& name) override {
    if (name == ILightControl::kInterfaceName) return static_cast<ILightControl*>(this);
    return CControlUI::GetInterface(name);
  }
  void SetDeviceType(int type) override { deviceType = type; }
  void InitModeList(const LightModeConfig& config) override { modes = config; }
  void SetAudioLightInfo(const AudioLightInfo&) override {}
  AudioLightInfo GetAudioLightInfo(int) override { return {}; }
  void SetLightInfo(const LightInfo& info) override { shown = info; }
  void SelectCustomMode(int group) override { customMode = group; }
  int GetCustomMode() override { return customMode; }
  int deviceType = 0;
  LightModeConfig modes;
  LightInfo shown{};
  int customMode = -1;
};

}  // namespace devicetest
