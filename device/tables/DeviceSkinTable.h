#pragma once

#include <array>
#include <cstdint>

#include "device/tables/DeviceKindTable.h"

// One device page: LED and key counts, battery strip, and its layout files.
struct DeviceSkinConfig {
  int32_t ledCount;
  int32_t keyCount;
  int32_t hasPowerStatus;
  int32_t logoLedIndex;  // -1: none; only the mouse page reads it
  const char* pageXml;
  const char* lightConfigName;
};

// Indexed by the same kind index as DeviceKindTable.
inline constexpr std::array<DeviceSkinConfig, kDeviceKindCount> DeviceSkinTable = {{
    {15, 11, 1, -1, "XML\\DeviceXml\\mousedevice.xml", "ovrin_light"},
    {170, 170, 0, -1, "XML\\DeviceXml\\keyboarddevice.xml", "ovrin_light"},
    {15, 0, 0, -1, "XML\\DeviceXml\\mousepaddevice.xml", "ovrin_light"},
    {13, 0, 0, -1, "XML\\DeviceXml\\hs6533device.xml", "ovrin_light"},
}};
