#pragma once

#include "dui/layout/CHorizontalLayoutUI.h"

namespace DuiLib {

// A device kind's battery and link strip below the device bar. So far it only
// shows or hides its power layout; the status report display comes with the
// device bar.
class CMpDevicePowerUI : public CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return "MpDevicePower"; }

  // Shows or hides "device_power_Layout"; nothing without that child.
  void ShowPowerLayout(bool show);

 private:
  CControlUI* m_pPowerLayout = nullptr;
};

}  // namespace DuiLib
