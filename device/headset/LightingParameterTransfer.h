#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/CHidTransport.h"
#include "device/headset/LightingParameterBlock.h"

struct LightingBlockRead {
  uint8_t hardwareProfile = 0;
  std::array<uint8_t, kLightingParameterReadSize> bytes{};  // wire form
};

// The current hardware profile (offset 0), then that profile's 34 bytes.
// Empty (traced) when the transport is closed or either read fails, so no
// partial block is ever used.
std::optional<LightingBlockRead> ReadLightingParameterBlock(CHidTransport& transport,
                                                            const char* kindName);

// Sends the wire block to profileSlot × 64 in one session. 0 when the
// transport is closed or the slot lies outside the memory (traced), else 1
// or the first failing transport result; EndSession follows every begun
// session.
int WriteLightingParameterBlock(CHidTransport& transport, const LightingParameterBlock& wire,
                                int profileSlot, const char* kindName);
