#pragma once

#include <cstdint>
#include <span>

#include "device/mouse/MouseParameterBlock.h"
#include "device/mouse/MouseSystemStages.h"
#include "storage/CMouseProfiledata.h"
#include "storage/ProfileRecords.h"

// What a block is built from: the profile's data and the caller's arguments.
struct MouseParameterSource {
  std::span<const DpiStage> stages;  // at most 5 go out; missing ones stay 0
  MouseSystemStages::Words systemStages{};
  int activeStage = 0;
  LightInfo light{};
  std::span<const CorrectInfoEntry> corrections;
  int currentProfile = 0;
  int constant = 1;
  int screenWidth = 0;
  int screenHeight = 0;
};

// A block read from the device, taken apart by the read rule of each byte.
struct MouseParameterReading {
  // Byte 0 the profile it was read for, byte 1 the mode index (the code
  // itself when no entry matches), the rest as read.
  MouseParameterBlock raw{};
  uint8_t mode = 0;
  uint8_t brightness = 0;
  uint8_t speed = 0;  // program scale
  uint8_t multiColor = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t activeStage = 0;
};

// The block to send, built from zero. Report rate and active stage outside
// 0-4 go as 0, speed is taken as at most 4, mode indexes of 12 and above
// (custom effects) send entry 0's code; a mode the table lacks also sends
// entry 0's code, an empty table 0 (both traced).
MouseParameterBlock BuildMouseParameterBlock(const MouseParameterSource& source,
                                             std::span<const int> modeCodeTable);

// Speed bytes above 4 read as 4 and active stages above 4 as 0 (traced).
MouseParameterReading ParseMouseParameterBlock(const MouseParameterBlock& device,
                                               uint8_t hardwareProfile,
                                               std::span<const int> modeCodeTable);
