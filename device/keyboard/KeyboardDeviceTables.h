#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/CHidTransport.h"
#include "device/keys/KeyPositionMap.h"
#include "device/keys/KeyTransfers.h"

// Key index to LED number, the key's slot in per-key colours and frames.
using KeyLedMap = std::vector<int>;
inline constexpr int kNoLed = 255;

// LED numbers of the keys that have a position; LED numbers of 170 and above
// are none, as no colour buffer or frame has room for them.
KeyLedMap BuildKeyLedMap(const KeyPositionMap& positions, std::span<const uint8_t> ledTable,
                         int keyCount);

// What the keyboard reads at connection.
struct KeyboardDeviceTables {
  std::array<uint8_t, 34> deviceInfo{};
  KeyTableImage image;  // valid
  std::array<uint8_t, CHidTransport::kMaxBlockSize> ledTable{};
  KeyPositionMap positions;
  KeyLedMap leds;
};

// Information, key table and LED table in one session, then both maps.
// Empty (traced) when the transport is closed, the key count does not fit a
// table or any read fails; EndSession follows every begun session.
std::optional<KeyboardDeviceTables> ReadKeyboardDeviceTables(CHidTransport& transport);
