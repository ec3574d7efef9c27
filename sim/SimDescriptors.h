#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// Interface 1 of the keyboard, mouse, mouse pad and receivers: system control
// (id 1), keyboard bitmap (id 2), consumer control (id 3, one 16-bit usage)
// and the vendor command collection 0xFF1C/0x92 (id 4, 63 data bytes each way).
extern const std::vector<uint8_t> kVendorInterfaceDescriptor;
// Interface 0 of the keyboard: a boot keyboard without report ids.
extern const std::vector<uint8_t> kBootKeyboardDescriptor;
// The headset's interface 3: one consumer collection, report 4 both ways and
// the 16-byte LED output report 0xFF.
extern const std::vector<uint8_t> kHeadsetDescriptor;

}  // namespace sim
