#include "device/keyboard/KeyboardParameterCodec.h"

#include <string>

#include "platform/trace/DebugOutput.h"

namespace {

uint8_t Level(uint8_t value, const char* what) {
  if (value <= kMaxLevel) return value;
  DebugOutput("keyboard: device " + std::string(what) + " " + std::to_string(value) +
              " taken as 4");
  return kMaxLevel;
}

uint8_t LowByte(uint32_t word) { return static_cast<uint8_t>(word & 0xFF); }
uint8_t HighHalfLowByte(uint32_t word) { return static_cast<uint8_t>((word >> 16) & 0xFF); }

}  // namespace

KeyboardParameterReading DecodeKeyboardParameters(const KeyboardParameterBlock& device,
                                                  uint8_t hardwareProfile,
                                                  std::span<const int> modeCodeTable) {
  KeyboardParameterReading reading;
  reading.raw = device;
  reading.raw[KBP_PROFILE] = hardwareProfile;
  const uint8_t code = device[KBP_MODE];
  for (size_t i = 0; i < modeCodeTable.size() && i <= 0xFF; ++i) {
    if (modeCodeTable[i] == code) {
      reading.raw[KBP_MODE] = static_cast<uint8_t>(i);
      break;
    }
  }
  reading.raw[KBP_CLEARED] = 0;

  const KeyboardParameterBlock& raw = reading.raw;
  reading.mode = raw[KBP_MODE];
  reading.brightness = Level(raw[KBP_BRIGHTNESS], "brightness");
  reading.speed = static_cast<uint8_t>(kMaxLevel - Level(raw[KBP_SPEED], "speed"));
  reading.direction = raw[KBP_DIRECTION];
  reading.colourful = raw[KBP_COLOURFUL];
  reading.red = raw[KBP_RED];
  reading.green = raw[KBP_GREEN];
  reading.blue = raw[KBP_BLUE];
  reading.zzccMode = raw[KBP_ZZCC_MODE];
  reading.customGroup = raw[KBP_CUSTOM_GROUP];
  reading.wFlag = raw[KBP_WFLAG];
  reading.key6Flag = raw[KBP_KEY6FLAG];
  reading.winFlag = raw[KBP_WINFLAG];
  return reading;
}

KeyboardParameterBlock EncodeKeyboardParameters(const KeyboardParameterBlock& raw,
                                                const LightInfo& light,
                                                const SystemStageWords& stages, int currentProfile,
                                                std::span<const int> modeCodeTable) {
  KeyboardParameterBlock block = raw;
  // Stages: (Repeat, RepeatDelay), (Key6Flag, PollingRate), (WFlag, WinFlag).
  block[KBP_WFLAG] = LowByte(stages[2]);
  block[KBP_KEY6FLAG] = LowByte(stages[1]);
  block[KBP_WINFLAG] = HighHalfLowByte(stages[2]);
  block[KBP_POLLING_RATE] = HighHalfLowByte(stages[1]);

  if (light.SelectItem < modeCodeTable.size()) {
    block[KBP_MODE] = static_cast<uint8_t>(modeCodeTable[light.SelectItem]);
  } else {
    DebugOutput("keyboard: mode " + std::to_string(light.SelectItem) +
                " has no device code; sent as itself");
    block[KBP_MODE] = light.SelectItem;
  }
  block[KBP_BRIGHTNESS] = light.Light;
  block[KBP_SPEED] = static_cast<uint8_t>(light.Speed <= kMaxLevel ? kMaxLevel - light.Speed : 0);
  block[KBP_DIRECTION] = light.Fx;
  block[KBP_COLOURFUL] = light.MultiColor;
  block[KBP_RED] = light.Red;
  block[KBP_GREEN] = light.Green;
  block[KBP_BLUE] = light.Blue;
  block[KBP_CLEARED] = 0;
  block[KBP_ZZCC_MODE] = light.ZZCCLedMode;
  block[KBP_CUSTOM_GROUP] = light.CustomGroup;

  block[KBP_PROFILE] = static_cast<uint8_t>(currentProfile);
  if (IsHostStreamedCode(block[KBP_MODE])) block[KBP_MODE] = kHostStreamedModeCode;
  return block;
}
