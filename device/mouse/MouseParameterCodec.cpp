#include "device/mouse/MouseParameterCodec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/trace/DebugOutput.h"

namespace {

void Trace(const std::string& what) { DebugOutput("mouse: " + what); }

uint8_t Choice(int value, const char* what) {
  if (value >= 0 && value <= kMouseMaxChoice) return static_cast<uint8_t>(value);
  Trace(std::string(what) + " " + std::to_string(value) + " sent as 0");
  return 0;
}

uint8_t ModeCode(uint8_t mode, std::span<const int> table) {
  size_t index = mode < kMouseCustomModeStart ? mode : 0;
  if (table.empty()) {
    Trace("no mode codes: mode sent as 0");
    return 0;
  }
  if (index >= table.size()) {
    Trace("mode " + std::to_string(mode) + " has no device code: entry 0 sent");
    index = 0;
  }
  return static_cast<uint8_t>(table[index]);
}

const CorrectInfoEntry* SelectedCorrection(std::span<const CorrectInfoEntry> corrections) {
  for (const CorrectInfoEntry& entry : corrections) {
    if (entry.CorrectSelect != 0) return &entry;
  }
  return nullptr;
}

uint8_t HalfByte(int value, uint8_t part) {
  return static_cast<uint8_t>((static_cast<uint32_t>(value) >> (8 * part)) & 0xFF);
}

}  // namespace

MouseParameterBlock BuildMouseParameterBlock(const MouseParameterSource& source,
                                             std::span<const int> modeCodeTable) {
  if (source.stages.size() > kMouseBlockStages) {
    Trace(std::to_string(source.stages.size()) + " DPI stages: the first 5 sent");
  }
  std::array<uint8_t, kMouseBlockStages * sizeof(DpiStage)> stageBytes{};
  const size_t stages = std::min<size_t>(source.stages.size(), kMouseBlockStages);
  if (stages > 0) std::memcpy(stageBytes.data(), source.stages.data(), stages * sizeof(DpiStage));
  const MouseSystemStages system = MouseSystemStages::FromWords(source.systemStages);
  const CorrectInfoEntry* correction = SelectedCorrection(source.corrections);
  const LightInfo& light = source.light;

  MouseParameterBlock block{};
  for (size_t at = 0; at < block.size(); ++at) {
    const MouseByteRule rule = MouseParameterRules[at];
    uint8_t& byte = block[at];
    switch (rule.field) {
      case MouseField::Zero:
        byte = 0;
        break;
      case MouseField::CurrentProfile:
        byte = static_cast<uint8_t>(source.currentProfile);
        break;
      case MouseField::ModeCode:
        byte = ModeCode(light.SelectItem, modeCodeTable);
        break;
      case MouseField::Brightness:
        byte = light.Light;
        break;
      case MouseField::Speed:
        byte = static_cast<uint8_t>(kMouseMaxLevel - std::min(light.Speed, kMouseMaxLevel));
        break;
      case MouseField::Direction:
        byte = light.Fx;
        break;
      case MouseField::MultiColor:
        byte = light.MultiColor;
        break;
      case MouseField::Red:
        byte = light.Red;
        break;
      case MouseField::Green:
        byte = light.Green;
        break;
      case MouseField::Blue:
        byte = light.Blue;
        break;
      case MouseField::ReportRate:
        byte = Choice(system.reportRate, "report rate");
        break;
      case MouseField::ActiveStage:
        byte = Choice(source.activeStage, "active stage");
        break;
      case MouseField::Stage:
        byte = stageBytes[rule.part];
        break;
      case MouseField::Constant:
        byte = static_cast<uint8_t>(source.constant);
        break;
      case MouseField::ScreenWidth:
        byte = HalfByte(source.screenWidth, rule.part);
        break;
      case MouseField::ScreenHeight:
        byte = HalfByte(source.screenHeight, rule.part);
        break;
      case MouseField::CorrectMinSq:
        byte = correction ? correction->CorrectMinSq : 0;
        break;
      case MouseField::CorrectPixThresh:
        byte = correction ? correction->CorrectPixThresh : 0;
        break;
    }
  }
  return block;
}

MouseParameterReading ParseMouseParameterBlock(const MouseParameterBlock& device,
                                               uint8_t hardwareProfile,
                                               std::span<const int> modeCodeTable) {
  MouseParameterReading reading;
  reading.raw = device;
  for (size_t at = 0; at < device.size(); ++at) {
    const MouseByteRule rule = MouseParameterRules[at];
    if (!rule.read) continue;
    const uint8_t byte = device[at];
    switch (rule.field) {
      case MouseField::CurrentProfile:
        reading.raw[at] = hardwareProfile;
        break;
      case MouseField::ModeCode: {
        const auto match = std::find(modeCodeTable.begin(), modeCodeTable.end(), byte);
        if (match != modeCodeTable.end() && match - modeCodeTable.begin() <= 0xFF) {
          reading.raw[at] = static_cast<uint8_t>(match - modeCodeTable.begin());
        }
        reading.mode = reading.raw[at];
        break;
      }
      case MouseField::Brightness:
        reading.brightness = byte;
        break;
      case MouseField::Speed:
        if (byte > kMouseMaxLevel) Trace("device speed " + std::to_string(byte) + " taken as 4");
        reading.speed = static_cast<uint8_t>(kMouseMaxLevel - std::min(byte, kMouseMaxLevel));
        break;
      case MouseField::MultiColor:
        reading.multiColor = byte;
        break;
      case MouseField::Red:
        reading.red = byte;
        break;
      case MouseField::Green:
        reading.green = byte;
        break;
      case MouseField::Blue:
        reading.blue = byte;
        break;
      case MouseField::ActiveStage:
        if (byte > kMouseMaxChoice) Trace("device stage " + std::to_string(byte) + " taken as 0");
        reading.activeStage = byte <= kMouseMaxChoice ? byte : 0;
        break;
      default:
        break;
    }
  }
  return reading;
}
