#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "device/tables/DeviceMatchEntry.h"
#include "device/tables/SupportedModelTable.h"

// One supported HID interface, derived from the model table: each model's
// command collection and, where it has one, its notice collection.
struct InterfaceRow {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t interfaceNumber = 0;
  uint16_t collectionNumber = 0;
  uint16_t deviceType = 0;
  uint16_t interfaceRole = 0;
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  int twinRow = -1;  // the same interface on the twin's link; -1: none
};

constexpr size_t InterfaceCountOf(std::span<const SupportedModel> models) {
  size_t count = 0;
  for (const SupportedModel& model : models) count += model.notices.usagePage != 0 ? 2 : 1;
  return count;
}

// Fills `rows` (InterfaceCountOf(models) long) in model order, each model's
// command collection before its notice collection.
constexpr void FillInterfaceRows(std::span<const SupportedModel> models,
                                 std::span<InterfaceRow> rows) {
  size_t next = 0;
  for (const SupportedModel& model : models) {
    const uint16_t type = DeviceTypeOf(model.kind, model.link);
    rows[next++] = {model.vendorId,        model.productId, model.interfaceNumber,
                    model.command.number,  type,            IFROLE_MAIN,
                    model.command.usagePage, model.command.usage};
    if (model.notices.usagePage == 0) continue;
    rows[next++] = {model.vendorId,        model.productId, model.interfaceNumber,
                    model.notices.number,  type,            IFROLE_SECONDARY,
                    model.notices.usagePage, model.notices.usage};
  }
  next = 0;
  for (const SupportedModel& model : models) {
    const size_t count = model.notices.usagePage != 0 ? 2 : 1;
    for (size_t end = next + count; next < end; ++next) {
      if (model.twinProductId == 0) continue;
      for (size_t other = 0; other < rows.size(); ++other) {
        if (rows[other].vendorId == model.vendorId &&
            rows[other].productId == model.twinProductId &&
            rows[other].interfaceRole == rows[next].interfaceRole)
          rows[next].twinRow = static_cast<int>(other);
      }
    }
  }
}

template <size_t Count>
constexpr std::array<InterfaceRow, Count> InterfaceRowsOf(std::span<const SupportedModel> models) {
  std::array<InterfaceRow, Count> rows{};
  FillInterfaceRows(models, rows);
  return rows;
}

inline constexpr size_t kSupportedInterfaceCount = InterfaceCountOf(kSupportedModels);
inline constexpr auto kSupportedInterfaceRows =
    InterfaceRowsOf<kSupportedInterfaceCount>(kSupportedModels);

// Discovery's entry for a row; a twin is named by its row as pairIndex.
DeviceMatchEntry EntryOf(const InterfaceRow& row);

// The model table discovery and the simulators go by: kSupportedModels,
// unless a test puts a table of its own in its place.
std::span<const SupportedModel> ModelsInUse();
// Puts `models` (which must outlive its use) in place and returns the table
// it replaces. Only while no discovery thread runs.
std::span<const SupportedModel> SetModelsInUse(std::span<const SupportedModel> models);

// Every supported HID interface of the models in use as discovery's entries,
// in row order.
std::span<const DeviceMatchEntry> SupportedInterfaceTable();
