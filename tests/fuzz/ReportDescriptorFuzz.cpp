// The HID report-descriptor parser on arbitrary bytes (what a device hands
// over), then the decoder on a report of each collection's input length made
// from the same bytes. Every field of an accepted descriptor lies inside the
// report length the parser gives for its type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/hid/HidUsages.h"
#include "platform/hid/ReportDescriptor.h"

using namespace platform::hid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = ParseReportDescriptor(std::span<const uint8_t>(data, size));
  if (!parsed) return 0;
  for (const TopLevelCollection& collection : parsed->collections) {
    for (const ReportField& field : collection.fields) {
      const uint16_t length = collection.ReportLength(field.type);
      if (length > kMaxReportBytes + 1) std::abort();
      const uint64_t end = field.bitOffset + uint64_t{field.bitSize} * field.count;
      // The length counts the id byte, numbered or not.
      if (length == 0 || end > (uint64_t{length} - 1) * 8) std::abort();
    }
    if (collection.inputLength == 0) continue;
    std::vector<uint8_t> report(collection.inputLength);
    for (size_t i = 0; i < report.size(); ++i) report[i] = size ? data[i % size] : 0;
    for (const Capability& cap : collection.buttonCaps) {
      if (cap.type != ReportType::Input) continue;
      std::vector<uint16_t> usages(MaxUsageListLength(collection, ReportType::Input, cap.usagePage));
      size_t count = 0;
      GetUsages(collection, ReportType::Input, cap.usagePage, report, usages.data(), usages.size(),
                count);
      if (count > usages.size()) std::abort();
    }
    for (const Capability& cap : collection.valueCaps) {
      if (cap.type != ReportType::Input) continue;
      uint32_t value = 0;
      int32_t scaled = 0;
      GetUsageValue(collection, ReportType::Input, cap.usagePage, cap.usageMin, report, value);
      GetScaledUsageValue(collection, ReportType::Input, cap.usagePage, cap.usageMin, report,
                          scaled);
    }
  }
  return 0;
}
