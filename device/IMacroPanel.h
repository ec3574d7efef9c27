#pragma once

#include <vector>

#include "dui/CDuiString.h"

// What a keyboard or mouse page asks of its macro panel when the page is
// built. The panel lives above the device layer; it answers
// GetInterface(kInterfaceName) with this interface.
class IMacroPanel {
 public:
  static constexpr const char* kInterfaceName = "IMacroPanel";

  virtual ~IMacroPanel() = default;
  // The device kind's user data folder, ending with a separator.
  virtual void SetDataFolder(DuiLib::CDuiString folder) = 0;
  // Adds a row per macro of the folder's index; selects none.
  virtual void LoadMacroList() = 0;
  // The names LoadMacroList found, in list order.
  virtual std::vector<DuiLib::CDuiString> GetMacroNames() = 0;
};
