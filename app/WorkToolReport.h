#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The report of the supported device kinds that a tool program asks for:
// 1024 bytes of little-endian 32-bit values.
inline constexpr size_t kWorkToolReportSize = 1024;
using WorkToolReport = std::array<uint8_t, kWorkToolReportSize>;

// Offsets: 0-12 the values 2, 3, 0, 2; 16 the kind count; from 20, 12 bytes
// per kind (vendor id, product id, device type); zeros after.
WorkToolReport BuildWorkToolReport();
