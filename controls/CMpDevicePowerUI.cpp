#include "controls/CMpDevicePowerUI.h"
#include "skin/SkinContract.h"

namespace DuiLib {

void CMpDevicePowerUI::ShowPowerLayout(bool show) {
  if (m_pPowerLayout == nullptr)
    m_pPowerLayout = FindSubControl(skin::MpDevicePower_xml::device_power_Layout);
  if (m_pPowerLayout != nullptr) m_pPowerLayout->SetVisible(show);
}

}  // namespace DuiLib
