#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/SimKeyDevice.h"

namespace sim {

// The keyboard's firmware: the key-device side plus its LED table (0x1B), a
// 64 KiB per-key colour memory (0x0A, 0x0B) addressed by the 16-bit offset,
// and the control-light command (0x1C), which it counts. Its factory key
// table lists the page's 126 keys in the device's own order, unlike key
// index; Enter sits on LED 106 and backslash on 107. Parameter memory holds
// the current hardware profile at offset 0 and profile p's 34-byte block at
// p × 33.
class SimKeyboard : public SimKeyDevice {
 public:
  static constexpr size_t kColourMemorySize = 65536;
  static constexpr int kFactoryKeys = 126;
  static constexpr int kStateProfiles = 4;  // blocks decoded in the state file

  SimKeyboard(platform::hid::SimulatedBus& bus, Identity identity);

  // Key index of each factory position, and the LED of each key index.
  static int KeyAtPosition(int position);
  static int LedOfKey(int keyIndex);

  // Device information byte 5; positions beyond the factory keys read
  // 20.00.00 and LED 255.
  void SetKeyCount(int count);
  std::vector<uint8_t> LedTable() const;
  std::vector<uint8_t> ColourMemory(uint32_t offset, size_t length) const;
  void SetColourMemory(uint32_t offset, const std::vector<uint8_t>& bytes);
  int ControlLightCount() const;

  bool RestoreState(const Json::Value& state) override;

 protected:
  bool HandleCommand(const uint8_t* request, uint8_t* reply, uint8_t& status) override;
  void AddState(Json::Value& state) const override;

 private:
  static constexpr size_t kColourPage = 512;  // the state file's unit of colour memory

  std::array<uint8_t, kTableSize> leds_{};
  std::vector<uint8_t> colours_;
  int controlLight_ = 0;
};

}  // namespace sim
