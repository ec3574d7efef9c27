#pragma once

#include <cstdint>
#include <optional>

#include "device/CHidTransport.h"
#include "device/keyboard/KeyboardParameterBlock.h"

struct KeyboardBlockRead {
  uint8_t hardwareProfile = 0;
  KeyboardParameterBlock block{};
};

// Reads the current hardware profile (offset 0), then that profile's block.
// Empty (traced) when the transport is closed or either read fails, so no
// partial block is ever used.
std::optional<KeyboardBlockRead> ReadKeyboardParameterBlock(CHidTransport& transport);

// Sends the block to profileSlot's place in one session. 0 when the
// transport is closed or the slot lies outside the memory (traced), else 1
// or the first failing transport result; EndSession follows every begun
// session.
int WriteKeyboardParameterBlock(CHidTransport& transport, const KeyboardParameterBlock& block,
                                int profileSlot);
