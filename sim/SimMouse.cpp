#include "sim/SimMouse.h"

#include <algorithm>
#include <cstring>

#include "sim/HexText.h"

namespace sim {
namespace {

uint16_t Half(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

Json::Value DecodedBlock(const uint8_t* block) {
  Json::Value row(Json::objectValue);
  row["Raw"] = Hex(block, kMouseParameterBlockSize);
  row["Mode"] = block[MBP_MODE];
  row["Brightness"] = block[MBP_BRIGHTNESS];
  row["Speed"] = block[MBP_SPEED];
  row["Direction"] = block[MBP_DIRECTION];
  row["MultiColor"] = block[MBP_MULTICOLOR];
  row["Red"] = block[MBP_RED];
  row["Green"] = block[MBP_GREEN];
  row["Blue"] = block[MBP_BLUE];
  row["ReportRate"] = block[MBP_REPORT_RATE];
  row["ActiveStage"] = block[MBP_ACTIVE_STAGE];
  Json::Value& stages = row["Stages"] = Json::Value(Json::arrayValue);
  for (int i = 0; i < kMouseBlockStages; ++i) {
    const uint8_t* at = block + MBP_STAGES + i * sizeof(DpiStage);
    Json::Value stage(Json::objectValue);
    stage["Active"] = at[0];
    stage["XY"] = at[1];
    stage["DPIX"] = Half(at + 2);
    stage["DPIY"] = Half(at + 4);
    stage["Colour"] = Hex(at + 6, 3);
    stages.append(stage);
  }
  row["Constant"] = block[MBP_CONSTANT];
  row["ScreenWidth"] = Half(block + MBP_SCREEN_WIDTH);
  row["ScreenHeight"] = Half(block + MBP_SCREEN_HEIGHT);
  row["CorrectMinSq"] = block[MBP_CORRECT_MIN_SQ];
  row["CorrectPixThresh"] = block[MBP_CORRECT_PIX_THRESH];
  return row;
}

SimDevice::Identity ThroughNarrowReceiver(SimDevice::Identity identity) {
  identity.receiverChunk = 24;
  return identity;
}

}  // namespace

SimMouse::SimMouse(platform::hid::SimulatedBus& bus, Identity identity)
    : SimKeyDevice(bus, ThroughNarrowReceiver(std::move(identity)), Kind::Mouse) {
  SetInfo(Info{});
  const uint8_t status[] = {kDefaultBattery, 0};  // battery %, not charging
  SetStatusMemory(0, status);
  // Factory lighting of hardware profile 0: mode 0 lit at full brightness,
  // multicolour, device speed 2; stage 1 active of the factory stages.
  MouseParameterBlock factory{};
  factory[MBP_BRIGHTNESS] = 4;
  factory[MBP_SPEED] = 2;
  factory[MBP_MULTICOLOR] = 1;
  factory[MBP_RED] = 255;
  factory[MBP_ACTIVE_STAGE] = 1;
  std::memcpy(factory.data() + MBP_STAGES, kFactoryStages.data(), sizeof kFactoryStages);
  SetParameterSlot(0, factory);
}

void SimMouse::SetInfo(const Info& info) {
  std::lock_guard lock(mutex_);
  const auto byte = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
  SetDeviceInfoByteLocked(5, byte(info.keyCount));
  SetDeviceInfoByteLocked(6, byte(info.macroUnits));
  SetDeviceInfoByteLocked(9, static_cast<uint8_t>(info.sensor & 0xFF));
  SetDeviceInfoByteLocked(10, static_cast<uint8_t>(info.sensor >> 8));
  SetDeviceInfoByteLocked(11, info.dpiStep);
  SetDeviceInfoByteLocked(12, static_cast<uint8_t>(info.highestStep & 0xFF));
  SetDeviceInfoByteLocked(13, static_cast<uint8_t>(info.highestStep >> 8));
  SetDeviceInfoByteLocked(14, static_cast<uint8_t>(info.lowestDpi & 0xFF));
  SetDeviceInfoByteLocked(15, static_cast<uint8_t>(info.lowestDpi >> 8));
}

std::vector<uint8_t> SimMouse::ParameterSlot(int profile) const {
  return Memory(static_cast<uint16_t>(profile * kMouseParameterStride), kMouseParameterBlockSize);
}

void SimMouse::SetParameterSlot(int profile, std::span<const uint8_t> block) {
  SetMemory(static_cast<uint16_t>(profile * kMouseParameterStride),
            block.first(std::min(block.size(), kMouseParameterBlockSize)));
}

void SimMouse::SetCurrentProfile(int profile) {
  const uint8_t byte = static_cast<uint8_t>(profile);
  SetMemory(0, std::span(&byte, 1));
}

void SimMouse::AddState(Json::Value& state) const {
  SimKeyDevice::AddState(state);
  const std::vector<uint8_t> memory = MemoryLocked(0, kMouseParameterStride * kStateProfiles);
  state["CurrentProfile"] = memory[0];
  Json::Value& blocks = state["ParameterBlocks"] = Json::Value(Json::arrayValue);
  for (int p = 0; p < kStateProfiles; ++p) {
    blocks.append(DecodedBlock(memory.data() + p * kMouseParameterStride));
  }
}

}  // namespace sim
