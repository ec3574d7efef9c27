#pragma once

#include <cstdint>

// What kind of device an interface belongs to, and on which link.
enum DeviceType : uint16_t {
  DEVTYPE_KEYBOARD = 1,
  DEVTYPE_MOUSE = 2,
  DEVTYPE_MOUSEPAD = 3,
  DEVTYPE_MOUSE_RECEIVER = 6,
  DEVTYPE_HEADSET = 7,
  DEVTYPE_KEYBOARD_RECEIVER = 9,
};

// Which collection of a device an interface is.
enum InterfaceRole : uint16_t {
  IFROLE_MAIN = 0,         // the vendor collection that carries the 64-byte commands
  IFROLE_SECONDARY = 255,  // the consumer-control collection that carries notifications
};
