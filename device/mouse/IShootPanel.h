#pragma once

#include "dui/CDuiString.h"
#include "dui/core/CControlUI.h"

// What the mouse page asks of its recoil editor when the page is built. The
// editor lives above the device layer; it answers GetInterface(kInterfaceName).
class IShootPanel {
 public:
  static constexpr const char* kInterfaceName = "IShootPanel";

  virtual ~IShootPanel() = default;
  // The mouse's user data folder and the factory copies' folder, each ending
  // with a separator.
  virtual void SetUserDataFolder(const DuiLib::CDuiString& folder) = 0;
  virtual void SetDefaultDataFolder(const DuiLib::CDuiString& folder) = 0;
  // Finds the controls and restores gun files that are missing or unreadable.
  virtual void Init() = 0;
  virtual void SelectGun(int gun) = 0;
  // Shows the bullet of the current gun.
  virtual void SelectBullet(int bullet) = 0;
  // Writes what the editor shows into the current gun's file.
  virtual void SaveCurrentBullet() = 0;
};

inline IShootPanel* ShootPanelOf(DuiLib::CControlUI* control) {
  return control ? static_cast<IShootPanel*>(control->GetInterface(IShootPanel::kInterfaceName))
                 : nullptr;
}
