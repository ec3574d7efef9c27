#pragma once

#include <cstdint>
#include <span>

#include "device/keyboard/KeyboardParameterBlock.h"
#include "storage/CKeyboardProfiledata.h"
#include "storage/ProfileRecords.h"

// A block read from the device, taken apart by the read rule of each byte.
struct KeyboardParameterReading {
  // The raw block as the program keeps it: byte 0 the profile it was read
  // for, byte 1 the mode index (the code itself when no entry matches),
  // byte 16 zero, the rest as read.
  KeyboardParameterBlock raw{};
  uint8_t mode = 0;  // as in raw byte 1
  uint8_t brightness = 0;
  uint8_t speed = 0;  // program scale
  uint8_t direction = 0;
  uint8_t colourful = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t zzccMode = 0;
  uint8_t customGroup = 0;
  uint8_t wFlag = 0;
  uint8_t key6Flag = 0;
  uint8_t winFlag = 0;
};

// modeCodeTable holds the device code of each mode index. Brightness and
// speed above 4 are taken as 4 (traced).
KeyboardParameterReading DecodeKeyboardParameters(const KeyboardParameterBlock& device,
                                                  uint8_t hardwareProfile,
                                                  std::span<const int> modeCodeTable);

// The block to send: the last raw block with the profile's lighting and
// system settings over it, byte 0 the current profile. A mode index outside
// the table goes as itself (traced); codes 29 and 30 go as 0xFE.
KeyboardParameterBlock EncodeKeyboardParameters(const KeyboardParameterBlock& raw,
                                                const LightInfo& light,
                                                const SystemStageWords& stages, int currentProfile,
                                                std::span<const int> modeCodeTable);
