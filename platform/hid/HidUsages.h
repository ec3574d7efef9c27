#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/hid/ReportDescriptor.h"

namespace platform::hid {

// Result of decoding a report, one per call, as a status word.
enum class HidStatus : uint32_t {
  Success = 0x00110000,
  InvalidReportLength = 0xC0110003,
  BufferTooSmall = 0xC0110007,
  IncompatibleReportId = 0xC011000A,
  UsageNotFound = 0xC0110004,
  BadLogPhyValues = 0xC0110006,
};

// Every usage of a page that a report of this collection turns on: array
// elements inside the logical range (value v gives usageMin + v - logicalMin)
// and set 1-bit variables. Usage 0 means "nothing" and is skipped. Fills at
// most `capacity` usages; `count` gets how many.
HidStatus GetUsages(const TopLevelCollection& collection, ReportType type, uint16_t usagePage,
                    std::span<const uint8_t> report, uint16_t* usages, size_t capacity,
                    size_t& count);

// Most usages GetUsages can give for a page of a report type.
size_t MaxUsageListLength(const TopLevelCollection& collection, ReportType type,
                          uint16_t usagePage);

// The raw value of a usage (the first element of a value array), and the
// value scaled from the logical to the physical range.
HidStatus GetUsageValue(const TopLevelCollection& collection, ReportType type, uint16_t usagePage,
                        uint16_t usage, std::span<const uint8_t> report, uint32_t& value);
HidStatus GetScaledUsageValue(const TopLevelCollection& collection, ReportType type,
                              uint16_t usagePage, uint16_t usage, std::span<const uint8_t> report,
                              int32_t& value);

}  // namespace platform::hid
