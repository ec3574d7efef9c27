#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "storage/CMouseProfiledata.h"

// The mouse's parameter block as the device holds it (commands 0x05 and
// 0x06): 71 bytes. Offset 0 of the parameter memory is the current hardware
// profile; profile p's block starts at p × 128.
inline constexpr size_t kMouseParameterBlockSize = 71;
inline constexpr uint32_t kMouseParameterStride = 128;
inline constexpr int kMouseBlockStages = 5;

using MouseParameterBlock = std::array<uint8_t, kMouseParameterBlockSize>;

// Where each byte comes from when the block is built.
enum class MouseField : uint8_t {
  Zero,
  CurrentProfile,  // the caller's current-profile argument
  ModeCode,        // "SelectItem" translated to the device code
  Brightness,
  Speed,  // device scale: 4 minus the program's speed
  Direction,
  MultiColor,
  Red,
  Green,
  Blue,
  ReportRate,   // report-rate index of the system stages
  ActiveStage,  // the profile's active DPI stage
  Stage,        // a byte of a DpiStage record
  Constant,     // the caller's constant (1)
  ScreenWidth,  // u16 LE
  ScreenHeight,
  CorrectMinSq,  // of the first correction preset in use
  CorrectPixThresh,
};

struct MouseByteRule {
  MouseField field;
  uint8_t part;  // byte of the record or of the u16 (0 low) it belongs to
  bool read;     // a read takes the byte into the program
};

enum MouseParameterOffset : uint8_t {
  MBP_PROFILE = 0,
  MBP_MODE = 1,
  MBP_BRIGHTNESS = 2,
  MBP_SPEED = 3,
  MBP_DIRECTION = 4,
  MBP_MULTICOLOR = 5,
  MBP_RED = 6,
  MBP_GREEN = 7,
  MBP_BLUE = 8,
  MBP_REPORT_RATE = 11,
  MBP_ACTIVE_STAGE = 12,
  MBP_STAGES = 14,
  MBP_CONSTANT = 59,
  MBP_SCREEN_WIDTH = 60,
  MBP_SCREEN_HEIGHT = 62,
  MBP_CORRECT_MIN_SQ = 64,
  MBP_CORRECT_PIX_THRESH = 65,
};

inline constexpr std::array<MouseByteRule, kMouseParameterBlockSize> MouseParameterRules = [] {
  std::array<MouseByteRule, kMouseParameterBlockSize> rules{};
  rules.fill({MouseField::Zero, 0, false});
  rules[MBP_PROFILE] = {MouseField::CurrentProfile, 0, true};
  rules[MBP_MODE] = {MouseField::ModeCode, 0, true};
  rules[MBP_BRIGHTNESS] = {MouseField::Brightness, 0, true};
  rules[MBP_SPEED] = {MouseField::Speed, 0, true};
  rules[MBP_DIRECTION] = {MouseField::Direction, 0, false};
  rules[MBP_MULTICOLOR] = {MouseField::MultiColor, 0, true};
  rules[MBP_RED] = {MouseField::Red, 0, true};
  rules[MBP_GREEN] = {MouseField::Green, 0, true};
  rules[MBP_BLUE] = {MouseField::Blue, 0, true};
  rules[MBP_REPORT_RATE] = {MouseField::ReportRate, 0, false};
  rules[MBP_ACTIVE_STAGE] = {MouseField::ActiveStage, 0, true};
  for (uint8_t i = 0; i < kMouseBlockStages * sizeof(DpiStage); ++i) {
    rules[MBP_STAGES + i] = {MouseField::Stage, i, false};
  }
  rules[MBP_CONSTANT] = {MouseField::Constant, 0, false};
  rules[MBP_SCREEN_WIDTH] = {MouseField::ScreenWidth, 0, false};
  rules[MBP_SCREEN_WIDTH + 1] = {MouseField::ScreenWidth, 1, false};
  rules[MBP_SCREEN_HEIGHT] = {MouseField::ScreenHeight, 0, false};
  rules[MBP_SCREEN_HEIGHT + 1] = {MouseField::ScreenHeight, 1, false};
  rules[MBP_CORRECT_MIN_SQ] = {MouseField::CorrectMinSq, 0, false};
  rules[MBP_CORRECT_PIX_THRESH] = {MouseField::CorrectPixThresh, 0, false};
  return rules;
}();

static_assert(MBP_STAGES + kMouseBlockStages * sizeof(DpiStage) == MBP_CONSTANT);
static_assert(MouseParameterRules[9].field == MouseField::Zero);
static_assert(MouseParameterRules[10].field == MouseField::Zero);
static_assert(MouseParameterRules[13].field == MouseField::Zero);
static_assert(MouseParameterRules[58].field == MouseField::Stage &&
              MouseParameterRules[58].part == 44);
static_assert(MouseParameterRules[66].field == MouseField::Zero &&
              MouseParameterRules[70].field == MouseField::Zero);

inline constexpr uint8_t kMouseMaxLevel = 4;      // brightness and speed, both scales
inline constexpr uint8_t kMouseMaxChoice = 4;     // report-rate and stage indexes
inline constexpr int kMouseCustomModeStart = 12;  // mode indexes from here are custom effects
