#include "device/tables/SupportedInterfaceTable.h"

#include <vector>

namespace {

std::vector<DeviceMatchEntry> EntriesOf(std::span<const SupportedModel> models) {
  std::vector<InterfaceRow> rows(InterfaceCountOf(models));
  FillInterfaceRows(models, rows);
  std::vector<DeviceMatchEntry> entries(rows.size());
  for (size_t row = 0; row < rows.size(); ++row) entries[row] = EntryOf(rows[row]);
  return entries;
}

struct TablesInUse {
  std::span<const SupportedModel> models = kSupportedModels;
  std::vector<DeviceMatchEntry> entries = EntriesOf(kSupportedModels);
};

TablesInUse& InUse() {
  static TablesInUse tables;
  return tables;
}

}  // namespace

DeviceMatchEntry EntryOf(const InterfaceRow& row) {
  DeviceMatchEntry entry;
  entry.vendorId = row.vendorId;
  entry.productId = row.productId;
  entry.interfaceNumber = row.interfaceNumber;
  entry.collectionNumber = row.collectionNumber;
  entry.deviceType = row.deviceType;
  entry.interfaceRole = row.interfaceRole;
  entry.usagePage = row.usagePage;
  entry.usage = row.usage;
  entry.hasPair = row.twinRow >= 0 ? 1 : 0;
  entry.pairIndex = row.twinRow >= 0 ? static_cast<uint16_t>(row.twinRow) : 0;
  return entry;
}

std::span<const SupportedModel> ModelsInUse() { return InUse().models; }

std::span<const SupportedModel> SetModelsInUse(std::span<const SupportedModel> models) {
  TablesInUse& tables = InUse();
  const std::span<const SupportedModel> previous = tables.models;
  tables.models = models;
  tables.entries = EntriesOf(models);
  return previous;
}

std::span<const DeviceMatchEntry> SupportedInterfaceTable() { return InUse().entries; }
