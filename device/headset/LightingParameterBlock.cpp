#include "device/headset/LightingParameterBlock.h"

#include <algorithm>

namespace {

uint8_t FlipSpeed(uint8_t speed) {
  return static_cast<uint8_t>(kLightingMaxSpeed - std::min(speed, kLightingMaxSpeed));
}

}  // namespace

LightingParameterBlock StoredLightingBlock(std::span<const uint8_t, kLightingParameterReadSize> read,
                                           uint8_t hardwareProfile,
                                           std::span<const int> modeCodeTable) {
  LightingParameterBlock block{};
  std::copy_n(read.begin(), block.size(), block.begin());
  block[LPB_PROFILE] = hardwareProfile;
  auto match = std::find(modeCodeTable.begin(), modeCodeTable.end(), int{block[LPB_MODE]});
  if (match != modeCodeTable.end()) {
    block[LPB_MODE] = static_cast<uint8_t>(match - modeCodeTable.begin());
  }
  block[LPB_SPEED] = FlipSpeed(block[LPB_SPEED]);
  return block;
}

LightingParameterBlock WireLightingBlock(const LightingParameterBlock& stored,
                                         std::span<const int> modeCodeTable) {
  LightingParameterBlock wire = stored;
  const size_t index = stored[LPB_MODE];
  if (modeCodeTable.empty()) {
    wire[LPB_MODE] = 0;
  } else {
    wire[LPB_MODE] =
        static_cast<uint8_t>(index < std::min(modeCodeTable.size(), kLightingModeCount) ? modeCodeTable[index] : modeCodeTable[0]);
  }
  wire[LPB_SPEED] = FlipSpeed(stored[LPB_SPEED]);
  return wire;
}

void ApplyLightInfoToBlock(LightingParameterBlock& block, const LightInfo& info) {
  block[LPB_MODE] = info.SelectItem;
  block[LPB_BRIGHTNESS] = info.Light;
  block[LPB_SPEED] = info.Speed;
  block[LPB_MULTICOLOR] = info.MultiColor;
  block[LPB_RED] = info.Red;
  block[LPB_GREEN] = info.Green;
  block[LPB_BLUE] = info.Blue;
}

void KeepDeviceBytes(LightingParameterBlock& block, const LightingParameterBlock& device) {
  block[LPB_DIRECTION] = device[LPB_DIRECTION];
  std::copy(device.begin() + LPB_DEVICE_TAIL, device.end(), block.begin() + LPB_DEVICE_TAIL);
}
