#pragma once

#include "dui/core/CControlUI.h"

// Registers the panel classes with the control factory by class name, so
// composite layouts built without the main window's callback can hold them.
void RegisterPanelControls();

// The panel of a main-layout tag, or null for a tag that is no panel's.
DuiLib::CControlUI* CreatePanelControl(LPCTSTR tag);
