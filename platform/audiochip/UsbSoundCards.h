#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace platform::audiochip {

// The ALSA card numbers of the USB devices that carry a hidraw node with the
// given ids: a USB headset's sound card sits on the same USB device as its
// HID interface. sysfsRoot is "/sys" outside tests.
std::set<int> UsbSoundCards(uint16_t vendorId, uint16_t productId,
                            const std::string& sysfsRoot = "/sys");

}  // namespace platform::audiochip
