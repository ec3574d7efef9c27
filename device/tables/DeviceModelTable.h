#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

// Rows 0-2 follow the kind index of DeviceKindTable; the last row is the application.
inline constexpr std::array<DeviceModelInfo, kDeviceModelCount> DeviceModelTable = {{
    {1, 1, "OVRIN", "RP40M02A", "MS", "MS", ""},
    {1, 1, "OVRIN", "RP40M01A", "KB", "KB", ""},
    {2, 1, "OVRIN", "RP40M04A_1", "ZQ7", "ZQ7", ""},
    {0, 1, "OVRIN", "ALL", "TQ580", "AP", "V0104"},
}};
