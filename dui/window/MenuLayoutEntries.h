#pragma once

#include <vector>

#include "dui/CDuiString.h"

namespace DuiLib {

// A top-level item of a menu layout, its text in the current language.
struct MenuLayoutEntry {
  CDuiString name;
  CDuiString userData;
  CDuiString text;
};

// The top-level items of a menu layout ("Menu" with "MenuElement" items), in
// order; empty, traced, when the layout cannot be read.
std::vector<MenuLayoutEntry> ReadMenuLayoutEntries(const CDuiString& xml);

}  // namespace DuiLib
