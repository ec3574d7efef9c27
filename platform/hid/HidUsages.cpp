#include "platform/hid/HidUsages.h"

#include <algorithm>

namespace platform::hid {
namespace {

// Bits of one element, little-endian from the first data byte (after the id byte).
uint32_t ExtractBits(std::span<const uint8_t> report, uint32_t bitOffset, uint32_t bitSize) {
  uint32_t value = 0;
  uint32_t take = std::min<uint32_t>(bitSize, 32);
  for (uint32_t i = 0; i < take; ++i) {
    uint32_t bit = bitOffset + i;
    size_t byte = 1 + bit / 8;
    if (byte >= report.size()) break;
    if ((report[byte] >> (bit % 8)) & 1) value |= 1u << i;
  }
  return value;
}

int32_t SignExtend(uint32_t value, uint32_t bitSize) {
  if (bitSize == 0 || bitSize >= 32) return static_cast<int32_t>(value);
  uint32_t sign = 1u << (bitSize - 1);
  return static_cast<int32_t>((value ^ sign) - sign);
}

// Length and id checks shared by every decoder.
HidStatus CheckReport(const TopLevelCollection& collection, ReportType type,
                      std::span<const uint8_t> report) {
  uint16_t length = collection.ReportLength(type);
  if (length == 0 || report.size() != length) return HidStatus::InvalidReportLength;
  for (const ReportField& field : collection.fields) {
    if (field.type == type && field.reportId == report[0]) return HidStatus::Success;
  }
  return HidStatus::IncompatibleReportId;
}

const Capability* FindValueCap(const TopLevelCollection& collection, ReportType type,
                               uint16_t usagePage, uint16_t usage, uint8_t reportId,
                               uint32_t& element) {
  for (const Capability& cap : collection.valueCaps) {
    if (cap.type != type || cap.usagePage != usagePage || cap.reportId != reportId) continue;
    if (usage < cap.usageMin || usage > cap.usageMax) continue;
    element = cap.firstElement + (cap.isRange ? usage - cap.usageMin : 0);
    return &cap;
  }
  return nullptr;
}

}  // namespace

HidStatus GetUsages(const TopLevelCollection& collection, ReportType type, uint16_t usagePage,
                    std::span<const uint8_t> report, uint16_t* usages, size_t capacity,
                    size_t& count) {
  count = 0;
  HidStatus status = CheckReport(collection, type, report);
  if (status != HidStatus::Success) return status;
  auto add = [&](uint16_t usage) {
    if (usage == 0) return true;
    if (count == capacity) return false;
    usages[count++] = usage;
    return true;
  };
  for (const Capability& cap : collection.buttonCaps) {
    if (cap.type != type || cap.usagePage != usagePage || cap.reportId != report[0]) continue;
    const ReportField& field = collection.fields[cap.field];
    for (uint32_t i = 0; i < cap.elementCount; ++i) {
      uint32_t element = cap.firstElement + i;
      uint32_t raw = ExtractBits(report, field.bitOffset + element * field.bitSize, field.bitSize);
      uint16_t usage = 0;
      if (field.isArray) {
        int32_t v =
            field.logicalMin < 0 ? SignExtend(raw, field.bitSize) : static_cast<int32_t>(raw);
        if (v < field.logicalMin || v > field.logicalMax) continue;
        uint32_t index = static_cast<uint32_t>(v - field.logicalMin);
        if (field.isRange || field.usages.empty()) {
          if (index > static_cast<uint32_t>(field.usageMax - field.usageMin)) continue;
          usage = static_cast<uint16_t>(field.usageMin + index);
        } else {
          if (index >= field.usages.size()) continue;
          usage = field.usages[index];
        }
      } else {
        if (raw == 0) continue;
        usage = cap.isRange ? static_cast<uint16_t>(cap.usageMin + i) : cap.usageMin;
        if (cap.isRange && usage > cap.usageMax) continue;
      }
      if (!add(usage)) return HidStatus::BufferTooSmall;
    }
  }
  return HidStatus::Success;
}

size_t MaxUsageListLength(const TopLevelCollection& collection, ReportType type,
                          uint16_t usagePage) {
  size_t total = 0;
  for (const Capability& cap : collection.buttonCaps) {
    if (cap.type == type && (usagePage == 0 || cap.usagePage == usagePage)) {
      total += cap.elementCount;
    }
  }
  return total;
}

HidStatus GetUsageValue(const TopLevelCollection& collection, ReportType type, uint16_t usagePage,
                        uint16_t usage, std::span<const uint8_t> report, uint32_t& value) {
  HidStatus status = CheckReport(collection, type, report);
  if (status != HidStatus::Success) return status;
  uint32_t element = 0;
  const Capability* cap = FindValueCap(collection, type, usagePage, usage, report[0], element);
  if (cap == nullptr) return HidStatus::UsageNotFound;
  const ReportField& field = collection.fields[cap->field];
  value = ExtractBits(report, field.bitOffset + element * field.bitSize, field.bitSize);
  return HidStatus::Success;
}

HidStatus GetScaledUsageValue(const TopLevelCollection& collection, ReportType type,
                              uint16_t usagePage, uint16_t usage, std::span<const uint8_t> report,
                              int32_t& value) {
  HidStatus status = CheckReport(collection, type, report);
  if (status != HidStatus::Success) return status;
  uint32_t element = 0;
  const Capability* cap = FindValueCap(collection, type, usagePage, usage, report[0], element);
  if (cap == nullptr) return HidStatus::UsageNotFound;
  const ReportField& field = collection.fields[cap->field];
  uint32_t raw = ExtractBits(report, field.bitOffset + element * field.bitSize, field.bitSize);
  int32_t logical =
      field.logicalMin < 0 ? SignExtend(raw, field.bitSize) : static_cast<int32_t>(raw);
  if (field.logicalMax <= field.logicalMin) return HidStatus::BadLogPhyValues;
  if (field.physicalMin == 0 && field.physicalMax == 0) {
    value = logical;  // no physical range: the logical value stands
    return HidStatus::Success;
  }
  if (field.physicalMax <= field.physicalMin) return HidStatus::BadLogPhyValues;
  if (logical < field.logicalMin || logical > field.logicalMax) return HidStatus::BadLogPhyValues;
  int64_t span = static_cast<int64_t>(field.physicalMax) - field.physicalMin;
  value = static_cast<int32_t>(field.physicalMin +
                               (static_cast<int64_t>(logical) - field.logicalMin) * span /
                                   (int64_t{field.logicalMax} - field.logicalMin));
  return HidStatus::Success;
}

}  // namespace platform::hid
