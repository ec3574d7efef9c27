#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/tables/SupportedModelTable.h"

inline constexpr size_t kDeviceModelCount = 4;

// One updatable item: the words and numbers of its update key.
struct DeviceModelInfo {
  int32_t kindCode;
  int32_t hardwareCode;
  const char* vendor;
  const char* model;
  const char* typeCode;
  const char* displayType;
  const char* versionText;  // only the application row has one
};

// Rows 0-2 follow the kind index of DeviceKindTable, their model words
// those of the kinds' cable models; the last row is the application.
inline constexpr std::array<DeviceModelInfo, kDeviceModelCount> DeviceModelTable = {{
    {1, 1, "OVRIN", KindModel(DEVKIND_MOUSE).modelCode, "MS", "MS", ""},
    {1, 1, "OVRIN", KindModel(DEVKIND_KEYBOARD).modelCode, "KB", "KB", ""},
    {2, 1, "OVRIN", KindModel(DEVKIND_MOUSEPAD).modelCode, "ZQ7", "ZQ7", ""},
    {0, 1, "OVRIN", "ALL", "TQ580", "AP", "V0104"},
}};
