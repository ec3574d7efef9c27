#pragma once

#include <vector>

namespace DuiLib {
class CControlUI;
class CDeviceKeyButtonUI;
}  // namespace DuiLib

// The first direct child of the page whose class is exactly "SelectPanel",
// or null.
DuiLib::CControlUI* FindSelectPanel(DuiLib::CControlUI* page);

// Binds the selection panel's "DeviceKeyButton" children: a name key_<n>
// (any case) becomes keyButtons[n], a user data light_<m> (any case) becomes
// lightButtons[m] and is shown lit in white. One button may be both. Numbers
// outside the lists, or names without digits after the underscore, bind
// nothing. Entries without a button stay as they were.
void BindKeyButtons(DuiLib::CControlUI* selectPanel,
                    std::vector<DuiLib::CDeviceKeyButtonUI*>& keyButtons,
                    std::vector<DuiLib::CDeviceKeyButtonUI*>& lightButtons);
