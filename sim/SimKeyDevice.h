#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/SimDevice.h"

namespace sim {

// The keyboard's or the mouse's firmware: the protocol core plus the key
// tables and the macro and recoil memories. Command 0x07 reads the factory
// table while 0x09 stores the active one apart, so a device's read-back never
// changes after a save (nothing tells what real firmware returns; keeping the
// factory table keeps the host's key positions stable). 0x27 stores the
// second layer. 0x15 and 0x17 store download images, checked as they
// complete (magic, total, record offsets) and kept decoded.
class SimKeyDevice : public SimDevice {
 public:
  enum class Kind { Keyboard, Mouse };

  static constexpr size_t kTableSize = 512;
  static constexpr uint32_t kKeyboardMacroSpace = 7168;
  static constexpr uint32_t kShootSpace = 65535;

  // Factory information and key table of the kind: the keyboard reports 126
  // positions (its page's keys 0-125 in order), the mouse 11 positions and
  // 32 × 128 bytes of macro memory (information byte 6).
  SimKeyDevice(platform::hid::SimulatedBus& bus, Identity identity, Kind kind);

  struct Event {
    uint16_t delay = 0;
    bool press = false;
    uint8_t type = 0;  // without the press bit
    uint8_t button = 0;
    friend bool operator==(const Event&, const Event&) = default;
  };
  struct Image {
    bool complete = false;  // a whole image arrived and passed the checks
    std::string error;      // why the last image was refused
    std::vector<std::vector<Event>> records;
  };

  void SetFactoryKeyTable(std::span<const uint8_t> table);
  std::vector<uint8_t> FactoryKeyTable() const;
  std::vector<uint8_t> ActiveKeyTable() const;
  std::vector<uint8_t> SecondKeyTable() const;
  Image MacroImage() const;
  Image ShootImage() const;
  // Macro memory: 7168 bytes on the keyboard, information byte 6 × 128 on the mouse.
  uint32_t MacroSpace() const;

  bool RestoreState(const Json::Value& state) override;

 protected:
  bool HandleCommand(const uint8_t* request, uint8_t* reply, uint8_t& status) override;
  void AddState(Json::Value& state) const override;

 private:
  struct ImageMemory {
    std::vector<uint8_t> bytes;
    size_t received = 0;  // end of the furthest chunk since offset 0
    Image decoded;
  };
  uint32_t MacroSpaceLocked() const;
  // Stores one chunk; false refuses it (beyond the memory or a bad image).
  bool StoreImageChunk(ImageMemory& memory, uint32_t space, uint16_t offset, const uint8_t* data,
                       uint8_t length);
  // Stores saved image bytes as the host's chunks would.
  void StoreImage(ImageMemory& memory, uint32_t space, const std::vector<uint8_t>& bytes);

  Kind kind_;
  std::array<uint8_t, kTableSize> factory_{};
  std::array<uint8_t, kTableSize> active_{};
  std::array<uint8_t, kTableSize> second_{};
  ImageMemory macros_;
  ImageMemory shoot_;
};

}  // namespace sim
