#pragma once

#include "dui/CDuiString.h"

// What the headset asks of its equaliser and microphone panel. The panel
// lives above the device layer; it answers GetInterface(kInterfaceName).
class IVoicePanel {
 public:
  static constexpr const char* kInterfaceName = "IVoicePanel";

  virtual ~IVoicePanel() = default;
  virtual void SetDeviceType(int type) = 0;
  virtual void SetMicInChecked(bool checked) = 0;
  virtual void SetMicInLevel(int level) = 0;
  virtual int GetMicInLevel() = 0;
  virtual void SetMicMoniterChecked(bool checked) = 0;
  virtual void SetMicMoniterLevel(int level) = 0;
  virtual int GetMicMoniterLevel() = 0;
  // Preset options 1-13 (13: the custom equaliser).
  virtual void SelectEqPreset(int preset) = 0;
  virtual void EnableCustomEq(bool enable) = 0;
  virtual void SetEqBandValue(int band, int gain) = 0;
  virtual int GetEqBandValue(int band) = 0;
  // The custom equaliser list; selecting also empties the name edit.
  virtual void RemoveAllCustomEq() = 0;
  virtual void AddCustomEq(const DuiLib::CDuiString& name) = 0;
  virtual void RemoveCustomEqAt(int index) = 0;
  virtual int GetCustomEqCount() = 0;
  virtual DuiLib::CDuiString GetCustomEqText(int index) = 0;
  virtual void SelectCustomEq(int index) = 0;
  virtual int GetSelectedCustomEq() = 0;  // -1: none
  virtual DuiLib::CDuiString GetCustomEqName() = 0;  // the name edit's text
};

// The voice-changer panel.
class IMagicPanel {
 public:
  static constexpr const char* kInterfaceName = "IMagicPanel";

  virtual ~IMagicPanel() = default;
  virtual void SetDeviceType(int type) = 0;
  virtual void SetMagicEnable(bool enable) = 0;
  virtual bool IsMagicEnabled() = 0;
  virtual void EnableMagicLayout(bool enable) = 0;
  virtual void SelectMagicOption(int voice) = 0;  // 1-4
};
