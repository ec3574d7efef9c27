#pragma once

#include <array>
#include <cstdint>

#include "device/mouse/MouseParameterBlock.h"

#include "sim/SimKeyDevice.h"

namespace sim {

// The mouse's firmware: the key-device side (11 key positions, 32 × 128
// bytes of macro memory) with the DPI figures of its information block,
// which a test sets: sensor (bytes 9-10), DPI per slider step (11), highest
// step (12-13), lowest DPI (14-15). Parameter memory holds the current
// hardware profile at offset 0 and profile p's 71-byte block at p × 128.
// Through its receiver a report carries at most 24 data bytes. Its status
// block reports a battery at 85 %.
class SimMouse : public SimKeyDevice {
 public:
  static constexpr uint16_t kDefaultSensor = 0x3360;
  static constexpr uint8_t kDefaultDpiStep = 100;
  static constexpr uint16_t kDefaultHighestStep = 98;  // 10000 DPI
  static constexpr uint16_t kDefaultLowestDpi = 200;
  static constexpr int kStateProfiles = 4;  // blocks decoded in the state file
  static constexpr uint8_t kDefaultBattery = 85;  // status byte 0, in percent
  // The factory DPI stages, as the mouse profile template holds them: all
  // five on, DPI in slider steps, each with its colour.
  static constexpr std::array<DpiStage, kMouseBlockStages> kFactoryStages = {{
      {1, 0, 6, 6, 255, 0, 0},
      {1, 0, 14, 14, 0, 255, 0},
      {1, 0, 22, 22, 0, 0, 255},
      {1, 0, 30, 30, 255, 255, 0},
      {1, 0, 46, 46, 255, 0, 255},
  }};

  SimMouse(platform::hid::SimulatedBus& bus, Identity identity);

  struct Info {
    int keyCount = 11;    // byte 5
    int macroUnits = 32;  // byte 6, 128 bytes each
    uint16_t sensor = kDefaultSensor;
    uint8_t dpiStep = kDefaultDpiStep;
    uint16_t highestStep = kDefaultHighestStep;
    uint16_t lowestDpi = kDefaultLowestDpi;
  };
  void SetInfo(const Info& info);
  // The 71 bytes of hardware profile p's block.
  std::vector<uint8_t> ParameterSlot(int profile) const;
  void SetParameterSlot(int profile, std::span<const uint8_t> block);
  void SetCurrentProfile(int profile);

 protected:
  void AddState(Json::Value& state) const override;
};

}  // namespace sim
