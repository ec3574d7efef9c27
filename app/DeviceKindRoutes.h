#pragma once

#include <array>
#include <cstdint>

#include "device/tables/DeviceKindTable.h"
#include "device/tables/DeviceTypes.h"

// How the device list handles each device kind: its interface types, whether
// its page follows a cable/receiver pair and the trace lines of its arrival,
// removal and loss. A new kind is one row here (and its page class).
struct DeviceKindRoute {
  int kind;               // DeviceKind: the page's position in the device bar
  uint16_t cableType;     // DeviceType of its cable interfaces
  uint16_t receiverType;  // DeviceType through its receiver; 0: none
  bool setsLinkMode;      // connect tells the transport its link
  bool secondaryOnAll;    // the notification interface opens on every owning page
  const char* arrivedTrace;
  const char* removedTrace;
  const char* lostTrace;  // null: none
};

inline constexpr std::array<DeviceKindRoute, kDeviceKindCount> kDeviceKindRoutes = {{
    {DEVKIND_MOUSE, DEVTYPE_MOUSE, DEVTYPE_MOUSE_RECEIVER, true, true, "添加一个鼠标设备",
     "删除一个鼠标设备", "鼠标设备丢失"},
    {DEVKIND_KEYBOARD, DEVTYPE_KEYBOARD, DEVTYPE_KEYBOARD_RECEIVER, true, true, "添加一个键盘设备",
     "删除一个键盘设备", "键盘设备丢失"},
    {DEVKIND_MOUSEPAD, DEVTYPE_MOUSEPAD, 0, false, false, "添加一个鼠标垫设备",
     "删除一个鼠标垫设备", nullptr},
    {DEVKIND_HEADSET, DEVTYPE_HEADSET, 0, false, false, nullptr, nullptr, nullptr},
}};

// The route of a device type; null for a type no kind has.
inline const DeviceKindRoute* FindKindRoute(int deviceType) {
  for (const DeviceKindRoute& route : kDeviceKindRoutes) {
    if (deviceType == route.cableType || (route.receiverType != 0 && deviceType == route.receiverType))
      return &route;
  }
  return nullptr;
}
