#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// One HID interface of a supported device. A value: the shell's entry list
// and every device object keep their own copies. `connected` is atomic, as
// the UI reads it while discovery writes it.
struct DeviceMatchEntry {
  DeviceMatchEntry() = default;
  DeviceMatchEntry(const DeviceMatchEntry& other) { *this = other; }
  DeviceMatchEntry& operator=(const DeviceMatchEntry& other);

  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t interfaceNumber = 0;
  uint16_t collectionNumber = 0;
  uint16_t deviceType = 0;
  uint16_t interfaceRole = 0;
  std::atomic<uint16_t> connected{0};
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  uint16_t hasPair = 0;
  uint16_t pairIndex = 0;
  std::string devicePath;  // UTF-8; empty while not connected

  // Same interface of the same device: every identifying field equal;
  // connected, pairing and path are not compared.
  bool Matches(const DeviceMatchEntry& other) const;
};
