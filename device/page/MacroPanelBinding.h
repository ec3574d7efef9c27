#pragma once

#include "dui/CDuiString.h"

namespace DuiLib {
class CControlUI;
class CContainerUI;
}  // namespace DuiLib
class IMacroPanel;

// The page's macro panel ("MacroControlItem"), given the kind's data folder
// and filled from its index; null when the page has none.
DuiLib::CControlUI* BindMacroPanel(DuiLib::CContainerUI& page, const DuiLib::CDuiString& folder);

// Hands the macro panel's names to the key panel's macro list; nothing when
// either is missing.
void GiveMacroNames(DuiLib::CControlUI* macroPanel, DuiLib::CControlUI* keySetPanel);

// The macro panel interface of a bound panel control, or null.
IMacroPanel* MacroPanelOf(DuiLib::CControlUI* panel);
