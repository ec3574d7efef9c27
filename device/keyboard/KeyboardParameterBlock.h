#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The keyboard's parameter block as the device holds it (commands 0x05 and
// 0x06): 34 bytes. Offset 0 of the parameter memory is the current hardware
// profile; profile p's block starts at p × 33, so neighbouring blocks share
// one byte.
inline constexpr size_t kKeyboardParameterBlockSize = 34;
inline constexpr uint32_t kKeyboardParameterStride = 33;

using KeyboardParameterBlock = std::array<uint8_t, kKeyboardParameterBlockSize>;

// Byte offsets of the fields.
enum KeyboardParameterOffset : uint8_t {
  KBP_PROFILE = 0,
  KBP_MODE = 1,
  KBP_BRIGHTNESS = 2,
  KBP_SPEED = 3,  // device scale: 4 minus the program's speed
  KBP_DIRECTION = 4,
  KBP_COLOURFUL = 5,
  KBP_RED = 6,
  KBP_GREEN = 7,
  KBP_BLUE = 8,
  KBP_CLEARED = 16,
  KBP_ZZCC_MODE = 18,
  KBP_WFLAG = 19,
  KBP_KEY6FLAG = 20,
  KBP_WINFLAG = 21,
  KBP_POLLING_RATE = 22,
  KBP_CUSTOM_GROUP = 25,
};

// What a read takes from a byte.
enum class ParameterRead : uint8_t {
  HardwareProfile,  // replaced by the profile the block was read for
  ModeCode,         // translated to the mode index
  Field,            // taken into the state or the system stages
  Cleared,          // set to 0 in the program's copy
  Kept,             // not interpreted; kept in the raw block
  NotTaken,         // not interpreted; the program's value stays
};

// Where a write takes a byte from.
enum class ParameterWrite : uint8_t {
  CurrentProfile,  // the caller's current-profile argument
  ModeCode,        // the mode index translated to the device code
  LightInfo,       // the profile's lighting record
  SystemStages,    // the profile's system settings
  Zero,
  AsLastRead,
};

struct ParameterByteRule {
  ParameterRead read;
  ParameterWrite write;
};

inline constexpr std::array<ParameterByteRule, kKeyboardParameterBlockSize> KeyboardParameterRules =
    [] {
      std::array<ParameterByteRule, kKeyboardParameterBlockSize> rules{};
      rules.fill({ParameterRead::Kept, ParameterWrite::AsLastRead});
      rules[KBP_PROFILE] = {ParameterRead::HardwareProfile, ParameterWrite::CurrentProfile};
      rules[KBP_MODE] = {ParameterRead::ModeCode, ParameterWrite::ModeCode};
      for (uint8_t at : {KBP_BRIGHTNESS, KBP_SPEED, KBP_DIRECTION, KBP_COLOURFUL, KBP_RED,
                         KBP_GREEN, KBP_BLUE, KBP_ZZCC_MODE, KBP_CUSTOM_GROUP}) {
        rules[at] = {ParameterRead::Field, ParameterWrite::LightInfo};
      }
      rules[KBP_CLEARED] = {ParameterRead::Cleared, ParameterWrite::Zero};
      for (uint8_t at : {KBP_WFLAG, KBP_KEY6FLAG, KBP_WINFLAG}) {
        rules[at] = {ParameterRead::Field, ParameterWrite::SystemStages};
      }
      rules[KBP_POLLING_RATE] = {ParameterRead::NotTaken, ParameterWrite::SystemStages};
      return rules;
    }();

static_assert(KeyboardParameterRules[9].write == ParameterWrite::AsLastRead);
static_assert(KeyboardParameterRules[17].read == ParameterRead::Kept);
static_assert(KeyboardParameterRules[22].read == ParameterRead::NotTaken);
static_assert(KeyboardParameterRules[33].write == ParameterWrite::AsLastRead);

// The mode code the host streams its own frames in; a block read in it keeps
// the program's mode.
inline constexpr uint8_t kHostStreamedModeCode = 0xFE;
// Mode codes the device knows only as the host-streamed mode.
inline constexpr bool IsHostStreamedCode(int code) { return code == 29 || code == 30; }

inline constexpr uint8_t kMaxLevel = 4;  // brightness and speed, both scales
