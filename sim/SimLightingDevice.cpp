#include "sim/SimLightingDevice.h"

#include <json/value.h>

namespace sim {

SimLightingDevice::SimLightingDevice(platform::hid::SimulatedBus& bus, Identity identity)
    : SimDevice(bus, std::move(identity)) {
  SetMemory(0, kFactoryBlock);
}

void SimLightingDevice::AddState(Json::Value& state) const {
  // The block the host last wrote to slot 0, byte by byte.
  Json::Value& block = state["LightingBlock"] = Json::Value(Json::arrayValue);
  for (uint8_t byte : MemoryLocked(0, kFactoryBlock.size())) block.append(byte);
}

}  // namespace sim
