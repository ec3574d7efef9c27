#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/result/Result.h"

namespace platform::hid {

enum class ReportType : uint8_t { Input = 0, Output = 1, Feature = 2 };

// Reports above this size are refused: nothing supported comes close, and it
// bounds every buffer sized from a descriptor.
inline constexpr size_t kMaxReportBytes = 4096;

// One Input, Output or Feature item as it lies in its report.
struct ReportField {
  ReportType type = ReportType::Input;
  uint8_t reportId = 0;
  uint16_t usagePage = 0;
  bool isArray = false;  // selector array rather than one value per element
  bool isConstant = false;
  bool isRange = false;
  uint16_t usageMin = 0;  // the range, or the smallest listed usage
  uint16_t usageMax = 0;
  std::vector<uint16_t> usages;  // listed usages when not a range
  uint32_t bitOffset = 0;        // from the first data byte (after the id byte)
  uint32_t bitSize = 0;          // per element
  uint32_t count = 0;
  int32_t logicalMin = 0;
  int32_t logicalMax = 0;
  int32_t physicalMin = 0;
  int32_t physicalMax = 0;
};

// A button or value capability: a usage (or range) on one field, as the
// decoder hands them out. Buttons: arrays and 1-bit variables.
struct Capability {
  ReportType type = ReportType::Input;
  bool isButton = false;
  uint8_t reportId = 0;
  uint16_t usagePage = 0;
  bool isRange = false;
  uint16_t usageMin = 0;
  uint16_t usageMax = 0;
  uint32_t field = 0;         // index into the collection's fields
  uint32_t firstElement = 0;  // elements of the field this capability covers
  uint32_t elementCount = 0;
};

// One top-level collection with the reports that belong to it.
struct TopLevelCollection {
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  // Largest report of each type plus its id byte (counted with or without
  // report ids); 0 when the collection has no report of that type.
  uint16_t inputLength = 0;
  uint16_t outputLength = 0;
  uint16_t featureLength = 0;
  std::vector<uint8_t> inputReportIds;
  std::vector<ReportField> fields;
  std::vector<Capability> buttonCaps;
  std::vector<Capability> valueCaps;

  uint16_t ReportLength(ReportType type) const;
  bool HasInputReport(uint8_t reportId) const;
};

struct ReportDescriptor {
  bool usesReportIds = false;
  std::vector<TopLevelCollection> collections;
};

// Parses a report descriptor; truncated or inconsistent ones (bad nesting,
// push/pop mismatch, overflowing sizes, reports over kMaxReportBytes) fail.
Result<ReportDescriptor> ParseReportDescriptor(std::span<const uint8_t> bytes);

}  // namespace platform::hid
