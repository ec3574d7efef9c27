#pragma once

#include <array>
#include <cstddef>

#include "device/tables/DeviceMatchEntry.h"

inline constexpr size_t kSupportedInterfaceCount = 11;

// Every supported HID interface. Rows with hasPair name their twin on the
// device's other link (cable and receiver) by pairIndex.
const std::array<DeviceMatchEntry, kSupportedInterfaceCount>& SupportedInterfaceTable();
