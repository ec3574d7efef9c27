#pragma once

#include "device/headset/IVoicePanel.h"
#include "dui/layout/CHorizontalLayoutUI.h"

namespace DuiLib {
class COptionUI;
}  // namespace DuiLib

// The headset's voice changer: an on/off switch and four voices. Its setters
// raise no notifications; a missing control gives nothing or false.
class CMagicControlUI : public DuiLib::CHorizontalLayoutUI, public IMagicPanel {
 public:
  CMagicControlUI() = default;
  ~CMagicControlUI() override;

  LPCTSTR GetClass() const override { return "MagicControlUI"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void SetDeviceType(int type) override { m_nDeviceType = type; }
  int GetDeviceType() const { return m_nDeviceType; }
  void EnableMagicLayout(bool enable) override;
  void SetMagicEnable(bool enable) override;
  bool IsMagicEnabled() override;
  void SelectMagicOption(int voice) override;
  int GetSelectedMagicOption() const { return m_nVoice; }

 private:
  DuiLib::CControlUI* OptionLayout();
  DuiLib::COptionUI* EnableOption();

  int m_nDeviceType = 0;
  int m_nVoice = 0;
  DuiLib::CControlUI* m_pOptionLayout = nullptr;
  DuiLib::COptionUI* m_pEnableOption = nullptr;
};
