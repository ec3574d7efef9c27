#pragma once

#include <cstddef>
#include <cstdint>

#include "dui/layout/CHorizontalLayoutUI.h"

namespace DuiLib {

class CProgressUI;

// A device kind's battery and link strip below the device bar: battery level
// as text and bar, charge state, whether the receiver carries the device and,
// for a mouse pad, the phone lying on it. It shows each status report the
// device hands it.
class CMpDevicePowerUI : public CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return "MpDevicePower"; }
  bool Activate() override;

  void SetDeviceType(int type, int subType);
  int GetDeviceType() const { return m_nDeviceType; }
  int GetDeviceSubType() const { return m_nDeviceSubType; }
  // Shows or hides "device_power_Layout"; nothing without that child.
  void ShowPowerLayout(bool show);
  // A status report: level, charge state, -, link flag, status, phone type;
  // missing bytes read as 0, a negative length as no bytes.
  void UpdatePowerStatus(const uint8_t* report, int length);

 private:
  bool FindStatusChildren();

  CControlUI* m_pPowerLayout = nullptr;
  CControlUI* m_pValueLabel = nullptr;
  CControlUI* m_pWirelessLogo = nullptr;
  CProgressUI* m_pProgress = nullptr;
  CControlUI* m_pStatusIcon = nullptr;
  CControlUI* m_pPhoneIcon = nullptr;
  int m_nDeviceType = 0;
  int m_nDeviceSubType = 0;
};

}  // namespace DuiLib
