#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "storage/ProfileRecords.h"

// The lighting block of the mouse pad and the headset: 21 bytes. The program
// keeps it in its stored form (byte 1 the mode index, byte 3 the program's
// speed); the device holds the wire form (byte 1 the mode code, byte 3
// 4 minus the speed). Reads take 34 bytes at hardware profile × 33; writes
// put 21 bytes at profile slot × 64.
inline constexpr size_t kLightingParameterBlockSize = 21;
inline constexpr size_t kLightingParameterReadSize = 34;
inline constexpr uint32_t kLightingParameterReadStride = 33;
inline constexpr uint32_t kLightingParameterWriteStride = 64;
inline constexpr uint8_t kLightingMaxSpeed = 4;
inline constexpr size_t kLightingModeCount = 9;  // built-in modes 0-8

using LightingParameterBlock = std::array<uint8_t, kLightingParameterBlockSize>;

enum LightingParameterOffset : uint8_t {
  LPB_PROFILE = 0,
  LPB_MODE = 1,
  LPB_BRIGHTNESS = 2,
  LPB_SPEED = 3,
  LPB_DIRECTION = 4,  // the device's; the program never changes it
  LPB_MULTICOLOR = 5,
  LPB_RED = 6,
  LPB_GREEN = 7,
  LPB_BLUE = 8,
  LPB_DEVICE_TAIL = 9,  // 9-20: the device's, written back unchanged
};

// The stored form of the block read for hardwareProfile: byte 0 that profile,
// byte 1 the first mode index whose code matches (the code itself when none
// does), byte 3 4 minus the device's speed (taken as at most 4).
LightingParameterBlock StoredLightingBlock(std::span<const uint8_t, kLightingParameterReadSize> read,
                                           uint8_t hardwareProfile,
                                           std::span<const int> modeCodeTable);

// The wire form of a stored block: byte 1 the code of its mode index (the
// code of index 0 for an index of 9 or more or one the table lacks, 0 when
// the table is empty),
// byte 3 4 minus the speed (taken as at most 4).
LightingParameterBlock WireLightingBlock(const LightingParameterBlock& stored,
                                         std::span<const int> modeCodeTable);

// Bytes 1, 2, 3, 5-8 from the lighting record; byte 0, 4 and 9-20 stay.
void ApplyLightInfoToBlock(LightingParameterBlock& block, const LightInfo& info);

// Byte 4 and bytes 9-20 of `device` into `block`.
void KeepDeviceBytes(LightingParameterBlock& block, const LightingParameterBlock& device);
