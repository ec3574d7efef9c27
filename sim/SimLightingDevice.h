#pragma once

#include <array>
#include <cstdint>

#include "sim/SimDevice.h"

namespace sim {

// The mouse pad's firmware, and the base of the headset's: the protocol core
// with a factory lighting block. Parameter memory holds the current hardware
// profile at offset 0 and profile p's block at p × 33 for reads; the host
// writes 21 bytes at slot × 64. The factory block (profile 0, at 0) has a
// direction and a tail the host must give back unchanged.
class SimLightingDevice : public SimDevice {
 public:
  static constexpr uint16_t kResyncCode = 0x401;
  static constexpr std::array<uint8_t, 21> kFactoryBlock = {
      0x00, 0x02, 0x03, 0x01, 0x01, 0x00, 0x10, 0x20, 0x30, 0xA9, 0xAA,
      0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4};

  SimLightingDevice(platform::hid::SimulatedBus& bus, Identity identity);

  // Asks the host to read the lighting block again.
  void RequestResync() { EmitNotification(kResyncCode); }

 protected:
  void AddState(Json::Value& state) const override;
};

}  // namespace sim
