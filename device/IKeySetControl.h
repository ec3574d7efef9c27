#pragma once

#include <vector>

#include "dui/CDuiString.h"
#include "platform/message/WinTypes.h"
#include "storage/KeyCodeEntry.h"

// What a keyboard or mouse page asks of its key-assignment panel. The panel
// lives above the device layer; it answers GetInterface(kInterfaceName) with
// this interface.
class IKeySetControl {
 public:
  static constexpr const char* kInterfaceName = "IKeySetControl";

  virtual ~IKeySetControl() = default;
  // Looks up the panel's controls once the page is built.
  virtual void BindControls() = 0;
  // 1 keyboard (no DPI or gun functions), 2 mouse.
  virtual void SetDeviceType(int type) = 0;
  // Shows or hides the whole key-setting area.
  virtual void ShowKeySetLayout(bool shown) = 0;
  virtual void SetOwnerWindow(HWND owner) = 0;
  // The user's macros by name, in macro index order.
  virtual void SetMacroList(const std::vector<DuiLib::CDuiString>& names) = 0;
  // The selected key's current and default assignments; shows the current one.
  virtual void SetKeyAssignment(const KeyListEntry& entry) = 0;
  // Puts the selection inputs back to their first items and the numbers to
  // their start values.
  virtual void ResetInputs() = 0;
};
