#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "device/tables/DeviceMatchEntry.h"

// The rules discovery applies to each listed interface path: a cheap
// candidate test on the path alone, then a claim once the opened interface
// has told its ids and its collection's usage.

// True when the path's vendor, product, interface and collection numbers name
// a supported row and the entry list holds such an entry still free.
bool IsCandidatePath(std::string_view path, const std::vector<DeviceMatchEntry>& entries);

// What an opened interface reports about itself.
struct ProbedInterface {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t usagePage = 0;
  uint16_t usage = 0;
};

// Claims the first free entry of the supported row the probe matches: marks
// it connected with the path and returns its index; -1 when none matches.
int ClaimInterface(std::vector<DeviceMatchEntry>& entries, std::string_view path,
                   const ProbedInterface& probe);

// Kind index (DeviceKind) of an entry's device type; -1 for an unknown type.
int DeviceKindOfType(uint16_t deviceType);

// The supported-interface row named by a kind's key; -1 when none.
int KindEntryRow(int kind);

// Kind index (DeviceKind) of the model in use with these ids whose kind has
// `cableType` as its cable interfaces' type; -1 when none. A model of an
// existing kind is found by its own row, whatever its ids.
int ModelKindOf(uint16_t vendorId, uint16_t productId, uint16_t cableType);
