#include "controls/CMpDevicePowerUI.h"

namespace DuiLib {

void CMpDevicePowerUI::ShowPowerLayout(bool show) {
  if (m_pPowerLayout == nullptr) m_pPowerLayout = FindSubControl("device_power_Layout");
  if (m_pPowerLayout != nullptr) m_pPowerLayout->SetVisible(show);
}

}  // namespace DuiLib
