#pragma once

#include <cstddef>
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

// Kind indexes shared by the kind, skin and model tables.
enum DeviceKind : int32_t {
  DEVKIND_MOUSE = 0,
  DEVKIND_KEYBOARD = 1,
  DEVKIND_MOUSEPAD = 2,
  DEVKIND_HEADSET = 3,
};

inline constexpr size_t kDeviceKindCount = 4;
