#include "device/tables/DeviceMatchEntry.h"

bool DeviceMatchEntry::Matches(const DeviceMatchEntry& other) const {
  return vendorId == other.vendorId && productId == other.productId &&
         interfaceNumber == other.interfaceNumber && collectionNumber == other.collectionNumber &&
         deviceType == other.deviceType && interfaceRole == other.interfaceRole &&
         usagePage == other.usagePage && usage == other.usage;
}

DeviceMatchEntry& DeviceMatchEntry::operator=(const DeviceMatchEntry& other) {
  if (this == &other) return *this;
  vendorId = other.vendorId;
  productId = other.productId;
  interfaceNumber = other.interfaceNumber;
  collectionNumber = other.collectionNumber;
  deviceType = other.deviceType;
  interfaceRole = other.interfaceRole;
  connected.store(other.connected.load());
  usagePage = other.usagePage;
  usage = other.usage;
  hasPair = other.hasPair;
  pairIndex = other.pairIndex;
  devicePath = other.devicePath;
  return *this;
}
