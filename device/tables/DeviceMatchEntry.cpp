#include "device/tables/DeviceMatchEntry.h"

bool DeviceMatchEntry::Matches(const DeviceMatchEntry& other) const {
  return vendorId == other.vendorId && productId == other.productId &&
         interfaceNumber == other.interfaceNumber && collectionNumber == other.collectionNumber &&
         deviceType == other.deviceType && interfaceRole == other.interfaceRole &&
         usagePage == other.usagePage && usage == other.usage;
}
