#include "app/WorkToolReport.h"

#include "device/tables/DeviceKindTable.h"

namespace {

// The four bytes of the program's tool signature, each widened to 32 bits.
constexpr uint8_t kSignature[] = {2, 3, 0, 2};
constexpr size_t kCountOffset = 16;
constexpr size_t kKindRowsOffset = 20;
constexpr size_t kKindRowSize = 12;
static_assert(kKindRowsOffset + kKindRowSize * kDeviceKindCount <= kWorkToolReportSize);

void PutLittleEndian(WorkToolReport& report, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) report[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

WorkToolReport BuildWorkToolReport() {
  WorkToolReport report{};
  for (size_t i = 0; i < std::size(kSignature); ++i) PutLittleEndian(report, 4 * i, kSignature[i]);
  PutLittleEndian(report, kCountOffset, static_cast<uint32_t>(kDeviceKindCount));
  for (size_t i = 0; i < kDeviceKindCount; ++i) {
    const DeviceKindConfig& kind = DeviceKindTable[i];
    const size_t row = kKindRowsOffset + kKindRowSize * i;
    PutLittleEndian(report, row, static_cast<uint32_t>(kind.vendorId));
    PutLittleEndian(report, row + 4, static_cast<uint32_t>(kind.productId));
    PutLittleEndian(report, row + 8, static_cast<uint32_t>(kind.deviceType));
  }
  return report;
}
