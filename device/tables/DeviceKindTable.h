#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Kind indexes shared by the kind, skin and model tables.
enum DeviceKind : int32_t {
  DEVKIND_MOUSE = 0,
  DEVKIND_KEYBOARD = 1,
  DEVKIND_MOUSEPAD = 2,
  DEVKIND_HEADSET = 3,
};

inline constexpr size_t kDeviceKindCount = 4;

// One device kind: its device-bar tab button, battery strip, user folder name
// and the key of the supported-interface row its page is built from.
struct DeviceKindConfig {
  const char* optionXml;
  const char* tabHeaderName;
  const char* powerSwitchName;
  const char* kindName;
  int32_t lightListIndex;
  int32_t vendorId;
  int32_t productId;
  int32_t deviceType;
  int32_t interfaceRole;
};

inline constexpr std::array<DeviceKindConfig, kDeviceKindCount> DeviceKindTable = {{
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch", "mouse",
     1, 0x320F, 0x7074, 2, 0},
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch",
     "keyboard", 0, 0x320F, 0x505B, 1, 0},
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch",
     "MousePad", 2, 0x320F, 0x1004, 3, 0},
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch", "HD", 3,
     0x0C76, 0x1630, 7, 0},
}};
