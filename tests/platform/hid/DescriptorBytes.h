#pragma once

#include <cstdint>
#include <vector>

namespace hidtest {

// Read from the report_descriptor files of fixtures/sysfs.

// Interface 1 of the keyboard: system control, keyboard bitmap, consumer
// control (id 3) and the vendor command collection (id 4, 63 data bytes).
extern const std::vector<uint8_t> kVendorInterface;
// Interface 0 of the keyboard: a boot keyboard without report ids.
extern const std::vector<uint8_t> kBootKeyboard;
// The headset: one consumer collection, id 4 in and out, 16-byte output 0xFF.
extern const std::vector<uint8_t> kHeadset;
// An unrelated Bluetooth mouse without report ids.
extern const std::vector<uint8_t> kBluetoothMouse;

}  // namespace hidtest
