#pragma once

// A device page (the selected one, mostly) as the kind of page it is: each
// answers null, or nothing, for a page of another kind or no page at all.
#include <vector>

#include "device/CQuillmarUSBDevice.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CKeySetControlUI.h"

inline CQuillmarKeyboardDevice* KeyboardOf(CQuillmarUSBDevice* page) {
  if (page == nullptr || page->GetDeviceType() != DEVTYPE_KEYBOARD) return nullptr;
  return dynamic_cast<CQuillmarKeyboardDevice*>(page);
}

inline CQuillmarMouseDevice* MouseOf(CQuillmarUSBDevice* page) {
  if (page == nullptr || page->GetDeviceType() != DEVTYPE_MOUSE) return nullptr;
  return dynamic_cast<CQuillmarMouseDevice*>(page);
}

// The keyboard's or the mouse's key panel.
inline CKeySetControlUI* KeyPanelOf(CQuillmarUSBDevice* page) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page))
    return dynamic_cast<CKeySetControlUI*>(keyboard->GetKeySetPanel());
  if (CQuillmarMouseDevice* mouse = MouseOf(page))
    return dynamic_cast<CKeySetControlUI*>(mouse->GetKeySetPanel());
  return nullptr;
}

// The keyboard's or the mouse's key list.
inline std::vector<KeyListEntry> KeyListOf(CQuillmarUSBDevice* page) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) return keyboard->GetKeyAssignments();
  if (CQuillmarMouseDevice* mouse = MouseOf(page)) return mouse->GetKeyAssignments();
  return {};
}
