#include "device/tables/SupportedInterfaceTable.h"

#include "device/tables/DeviceTypes.h"

namespace {

DeviceMatchEntry Row(uint16_t vendorId, uint16_t productId, uint16_t interfaceNumber,
                     uint16_t collectionNumber, uint16_t deviceType, uint16_t interfaceRole,
                     uint16_t usagePage, uint16_t usage, uint16_t hasPair, uint16_t pairIndex) {
  DeviceMatchEntry entry;
  entry.vendorId = vendorId;
  entry.productId = productId;
  entry.interfaceNumber = interfaceNumber;
  entry.collectionNumber = collectionNumber;
  entry.deviceType = deviceType;
  entry.interfaceRole = interfaceRole;
  entry.usagePage = usagePage;
  entry.usage = usage;
  entry.hasPair = hasPair;
  entry.pairIndex = pairIndex;
  return entry;
}

}  // namespace

const std::array<DeviceMatchEntry, kSupportedInterfaceCount>& SupportedInterfaceTable() {
  static const std::array<DeviceMatchEntry, kSupportedInterfaceCount> table = {
      Row(0x320F, 0x505B, 1, 4, DEVTYPE_KEYBOARD, IFROLE_MAIN, 0xFF1C, 0x92, 1, 2),
      Row(0x320F, 0x505B, 1, 3, DEVTYPE_KEYBOARD, IFROLE_SECONDARY, 0x000C, 0x01, 1, 3),
      Row(0x320F, 0x50EC, 1, 4, DEVTYPE_KEYBOARD_RECEIVER, IFROLE_MAIN, 0xFF1C, 0x92, 1, 0),
      Row(0x320F, 0x50EC, 1, 3, DEVTYPE_KEYBOARD_RECEIVER, IFROLE_SECONDARY, 0x000C, 0x01, 1, 1),
      Row(0x320F, 0x7074, 1, 4, DEVTYPE_MOUSE, IFROLE_MAIN, 0xFF1C, 0x92, 1, 6),
      Row(0x320F, 0x7074, 1, 3, DEVTYPE_MOUSE, IFROLE_SECONDARY, 0x000C, 0x01, 1, 7),
      Row(0x320F, 0x221D, 1, 4, DEVTYPE_MOUSE_RECEIVER, IFROLE_MAIN, 0xFF1C, 0x92, 1, 4),
      Row(0x320F, 0x221D, 1, 3, DEVTYPE_MOUSE_RECEIVER, IFROLE_SECONDARY, 0x000C, 0x01, 1, 5),
      Row(0x320F, 0x1004, 1, 4, DEVTYPE_MOUSEPAD, IFROLE_MAIN, 0xFF1C, 0x92, 0, 0),
      Row(0x320F, 0x1004, 1, 3, DEVTYPE_MOUSEPAD, IFROLE_SECONDARY, 0x000C, 0x01, 0, 0),
      Row(0x0C76, 0x1630, 3, 0, DEVTYPE_HEADSET, IFROLE_MAIN, 0x000C, 0x01, 0, 0),
  };
  return table;
}
