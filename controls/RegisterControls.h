#pragma once

#include "dui/core/UIDefs.h"

namespace DuiLib {

class CControlUI;

// Registers the program's own controls with the control factory by class
// name ("CDeviceKeyButtonUI", ...), so layouts name them by tag. Calling it
// again changes nothing. Start-up calls it once, before any layout is built.
void RegisterCustomControls();

// For a window's builder callback: a new control of this folder for its tag
// ("DeviceKeyButton", "SelectPanel", ...; case ignored), or null.
CControlUI* CreateCustomControl(LPCTSTR tag);

}  // namespace DuiLib
