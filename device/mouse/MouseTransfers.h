#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/CHidTransport.h"
#include "device/keys/KeyTransfers.h"
#include "device/mouse/MouseParameterBlock.h"

// What the mouse reads at connection: its information block and key table.
struct MouseDeviceTables {
  std::array<uint8_t, 34> deviceInfo{};
  KeyTableImage image;  // valid
};

// Information and key table in one session. Empty (traced) when the
// transport is closed, the receiver's link is down, the key count does not
// fit a table or a read fails; EndSession follows every begun session.
std::optional<MouseDeviceTables> ReadMouseDeviceTables(CHidTransport& transport);

struct MouseBlockRead {
  uint8_t hardwareProfile = 0;
  MouseParameterBlock block{};
};

// The current hardware profile (offset 0), then that profile's block. Empty
// (traced) when the transport is closed, the receiver's link is down or
// either read fails, so no partial block is ever used.
std::optional<MouseBlockRead> ReadMouseParameterBlock(CHidTransport& transport);

// Sends the block to profileSlot's place in one session; through the
// receiver the link is queried before each step. 0 (HID_ERR_NOT_OPEN) when
// the transport is closed, the link is down at a step or the slot lies
// outside the memory; else 1 or the first failing transport result.
// EndSession follows every begun session while the link holds.
int WriteMouseParameterBlock(CHidTransport& transport, const MouseParameterBlock& block,
                             int profileSlot);
