#pragma once

#include "dui/control/CButtonUI.h"

namespace DuiLib {

// A button whose record image can pulse: timer 100 fades it down to 80 and
// back up to 255 in steps of 20, one step every 50 ms.
class CRedioMacroButtonUI : public CButtonUI {
 public:
  static constexpr UINT kPulseTimer = 100;
  static constexpr UINT kPulseElapse = 50;

  LPCTSTR GetClass() const override { return "RedioMacroButton"; }
  void* GetInterface(const CDuiString& name) override;
  void DoInit() override {}
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

  // Starts (arms timer 100) or stops the pulse.
  void SetPulsing(bool pulsing);
  bool IsPulsing() const { return m_pulsing; }
  int GetFade() const { return m_fade; }
  const CDuiString& GetRecordImage() const { return m_recordImage; }

 private:
  void PulseStep();

  CDuiString m_recordImage;
  int m_fade = 255;
  bool m_rising = false;
  bool m_pulsing = false;
};

}  // namespace DuiLib
