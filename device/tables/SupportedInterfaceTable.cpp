#include "device/tables/SupportedInterfaceTable.h"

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

const std::array<DeviceMatchEntry, kSupportedInterfaceCount>& SupportedInterfaceTable() {
  static const std::array<DeviceMatchEntry, kSupportedInterfaceCount> table = [] {
    std::array<DeviceMatchEntry, kSupportedInterfaceCount> entries;
    for (size_t row = 0; row < entries.size(); ++row) entries[row] = EntryOf(kSupportedInterfaceRows[row]);
    return entries;
  }();
  return table;
}
