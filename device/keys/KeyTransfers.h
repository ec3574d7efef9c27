#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/CHidTransport.h"
#include "device/keys/KeyKindRow.h"
#include "device/keys/KeyPositionMap.h"
#include "dui/CDuiString.h"
#include "storage/KeyCodeEntry.h"

// The key table as read from the device at connection (command 0x07).
struct KeyTableImage {
  std::array<uint8_t, CHidTransport::kMaxBlockSize> bytes{};
  int keyCount = 0;    // device information byte 5 at that read
  bool valid = false;  // read whole since the connection
};

// What the device object keeps for its key transfers. deviceInfo is
// refreshed by each successful information read.
struct KeyDeviceState {
  const KeyKindRow& row;
  std::array<uint8_t, 34>& deviceInfo;
  DuiLib::CDuiString userDataFolder;  // ends in '/'; holds macro.config and the files
};

// Sends the key table built from the image read at connection and the keys'
// current assignments, macros numbered by the shared walk (a key whose macro
// is gone goes as its default). Keys beyond the list, and positions no key
// maps to, keep the image's bytes. Sends nothing and returns 0 when the
// transport is closed, the information read fails, the key count is above
// 170 or unlike the image's, no whole image was read, or (mouse, through the
// receiver) a link check fails; a page other than 0 returns HID_ERR_BAD_PAGE
// unsent. Otherwise 1, or the first failing transport result.
int TransferKeyTable(CHidTransport& transport, const KeyDeviceState& state,
                     const KeyTableImage& image, const KeyPositionMap& positions, int page,
                     std::vector<KeyListEntry> keys);

// The keyboard's second layer (command 0x27): a zero table with each mapped
// key's current assignment at its position, macro numbers as stored.
int TransferSecondKeyTable(CHidTransport& transport, const KeyDeviceState& state,
                           const KeyPositionMap& positions, int page,
                           std::vector<KeyListEntry> keys);

// Downloads the listed macros as one image (command 0x15). 0: done, or nothing
// to do (no macro.config, empty list, closed transport); -1: the transfer
// failed, the link was lost or the image was refused; n > 0: the image is
// too large for the device, n = (total - space) / 4 + 1, nothing sent.
// Through the receiver a failed link check before the information read
// returns 0.
int TransferMacros(CHidTransport& transport, const KeyDeviceState& state,
                   const std::vector<int>& macroList);

// Downloads the four recoil patterns (command 0x17). 1: sent; 0: nothing sent
// (closed, link check failed); kShootFileUnreadable or kShootImageTooLarge:
// nothing sent, the mouse keeps its patterns; other negatives: the transfer
// failed.
inline constexpr int kShootFileUnreadable = -301;
inline constexpr int kShootImageTooLarge = -302;
int TransferShootData(CHidTransport& transport, const KeyDeviceState& state);
