#pragma once

#include "device/headset/IVoicePanel.h"
#include "dui/layout/CHorizontalLayoutUI.h"

namespace DuiLib {
class CComboUI;
class CEditUI;
class COptionUI;
class CSliderUI;
}  // namespace DuiLib

// The headset's equaliser and microphone panel: 13 preset options, 10 band
// sliders, the named custom equalisers and the microphone's two switches and
// levels. It shows what the device gives it and answers what the user set;
// its setters raise no notifications. Named children are cached once found,
// numbered ones looked up on each use; a missing control gives nothing, -1,
// 0 or an empty text.
class CVoice6533ControlUI : public DuiLib::CHorizontalLayoutUI, public IVoicePanel {
 public:
  CVoice6533ControlUI() = default;
  ~CVoice6533ControlUI() override;

  LPCTSTR GetClass() const override { return "Voice6533ControlUI"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void SetDeviceType(int type) override { m_nDeviceType = type; }
  int GetDeviceType() const { return m_nDeviceType; }

  void EnableCustomEq(bool enable) override;
  void SelectEqPreset(int preset) override;
  int GetSelectedEqPreset() const { return m_nPreset; }
  void SetEqBandValue(int band, int gain) override;
  int GetEqBandValue(int band) override;

  void SetMicInChecked(bool checked) override;
  void SetMicMoniterChecked(bool checked) override;
  void SetMicInLevel(int level) override;
  void SetMicMoniterLevel(int level) override;
  int GetMicInLevel() override;
  int GetMicMoniterLevel() override;

  void SetCustomEqName(const DuiLib::CDuiString& name);
  DuiLib::CDuiString GetCustomEqName() override;
  void AddCustomEq(const DuiLib::CDuiString& name) override;
  int GetSelectedCustomEq() override;
  int GetCustomEqCount() override;
  void SelectCustomEq(int row) override;
  void RemoveCustomEqAt(int row) override;
  void RemoveAllCustomEq() override;
  DuiLib::CDuiString GetCustomEqNameAt(int row);
  DuiLib::CDuiString GetCustomEqText(int row) override { return GetCustomEqNameAt(row); }

 private:
  template <typename T>
  T* Child(T*& cache, const char* name, const char* interfaceName);
  DuiLib::CControlUI* CustomLayout();
  DuiLib::CEditUI* NameEdit();
  DuiLib::CComboUI* Combo();
  DuiLib::COptionUI* MicInOption();
  DuiLib::COptionUI* MonitorOption();
  DuiLib::CSliderUI* MicInSlider();
  DuiLib::CSliderUI* MonitorSlider();
  DuiLib::CSliderUI* BandSlider(int band);

  int m_nDeviceType = 0;
  int m_nPreset = 0;
  DuiLib::CControlUI* m_pCustomLayout = nullptr;
  DuiLib::CEditUI* m_pNameEdit = nullptr;
  DuiLib::CComboUI* m_pCombo = nullptr;
  DuiLib::COptionUI* m_pMicIn = nullptr;
  DuiLib::COptionUI* m_pMonitor = nullptr;
  DuiLib::CSliderUI* m_pMicInSlider = nullptr;
  DuiLib::CSliderUI* m_pMonitorSlider = nullptr;
};
