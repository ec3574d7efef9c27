#include "controls/CMpDevicePowerUI.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "dui/control/CProgressUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "skin/SkinContract.h"

namespace DuiLib {
namespace {

namespace names = skin::MpDevicePower_xml;

struct PhoneImage {
  uint8_t type;
  const char* tooltip;
  const char* image;
};

constexpr std::array<PhoneImage, 3> kPhones = {{
    {1, "Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
    {2, "Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
    {3, "Phone_type_other", "file='power/Phone_type_other.png'"},
}};
constexpr PhoneImage kNoPhone{0, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"};

// Charge state: the status image; byte 1 = 1 also hides the bar through the receiver.
constexpr std::array<const char*, 3> kChargeImages = {
    "file='power/powered.png'", "file='power/powering.png'", "file='power/power.png'"};

constexpr size_t kReportCopy = 64;

}  // namespace

bool CMpDevicePowerUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (CPaintManagerUI* manager = GetManager())
    manager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
  return true;
}

void CMpDevicePowerUI::SetDeviceType(int type, int subType) {
  m_nDeviceType = type;
  m_nDeviceSubType = subType;
}

void CMpDevicePowerUI::ShowPowerLayout(bool show) {
  if (m_pPowerLayout == nullptr) m_pPowerLayout = FindSubControl(names::device_power_Layout);
  if (m_pPowerLayout != nullptr) m_pPowerLayout->SetVisible(show);
}

bool CMpDevicePowerUI::FindStatusChildren() {
  if (m_pValueLabel == nullptr) m_pValueLabel = FindSubControl(names::device_power_value);
  if (m_pWirelessLogo == nullptr) m_pWirelessLogo = FindSubControl(names::device_wuxian_logo);
  if (m_pProgress == nullptr)
    m_pProgress = dynamic_cast<CProgressUI*>(FindSubControl(names::device_Power_progress));
  if (m_pStatusIcon == nullptr) m_pStatusIcon = FindSubControl(names::device_power_status);
  if (m_pPhoneIcon == nullptr) m_pPhoneIcon = FindSubControl(names::device_phone_type);
  return m_pValueLabel && m_pWirelessLogo && m_pProgress && m_pStatusIcon && m_pPhoneIcon;
}

void CMpDevicePowerUI::UpdatePowerStatus(const uint8_t* report, int length) {
  uint8_t bytes[kReportCopy] = {};
  if (report != nullptr && length > 0)
    std::memcpy(bytes, report, std::min<size_t>(kReportCopy, static_cast<size_t>(length)));
  if (!FindStatusChildren()) return;

  const int level = bytes[0];
  // The bar shows the used part; a level above 100 stays in the bar's range.
  m_pProgress->SetValue(std::clamp(100 - level, m_pProgress->GetMinValue(),
                                   m_pProgress->GetMaxValue()));
  char text[16];
  std::snprintf(text, sizeof text, "%d%s", level, "%");
  m_pValueLabel->SetText(text);

  const bool hasLinkLogo = m_nDeviceType == 1 || m_nDeviceType == 2;
  const bool wireless = bytes[3] != 0;
  if (hasLinkLogo) m_pWirelessLogo->SetVisible(wireless);

  const uint8_t charge = bytes[1];
  if (charge < kChargeImages.size()) {
    m_pProgress->SetVisible(!(charge == 1 && wireless));
    m_pStatusIcon->SetBkImage(kChargeImages[charge]);
  }

  if (m_nDeviceType == 3) {
    const PhoneImage* phone = &kNoPhone;
    for (const PhoneImage& row : kPhones)
      if (row.type == bytes[5]) phone = &row;
    m_pPhoneIcon->SetToolTip(phone->tooltip);
    m_pPhoneIcon->SetBkImage(phone->image);
  }
}

}  // namespace DuiLib
