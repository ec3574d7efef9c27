#include "device/keys/KeyTransfers.h"

#include <algorithm>
#include <climits>
#include <string>

#include "device/keys/MacroImage.h"
#include "device/keys/MacroWalk.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonFileHelper.h"
#include "storage/MacroFiles.h"

namespace {

void Trace(const KeyDeviceState& state, const std::string& what) {
  DebugOutput(std::string(state.row.name) + ": " + what);
}

// Through the receiver of a kind that checks it, the link must answer.
bool LinkUp(CHidTransport& transport, const KeyDeviceState& state) {
  if (!state.row.linkChecks || transport.QueryLink()) return true;
  Trace(state, "link lost: transfer stopped");
  return false;
}

bool ReadInfo(CHidTransport& transport, const KeyDeviceState& state) {
  std::array<uint8_t, 34> info{};
  const int result = transport.ReadDeviceInfo(info.data());
  if (result != HID_OK) {
    Trace(state, "device information read failed (" + std::to_string(result) + ")");
    return false;
  }
  state.deviceInfo = info;
  return true;
}

// Key count of a fresh information read, or -1 (traced) when none can be used.
int FreshKeyCount(CHidTransport& transport, const KeyDeviceState& state) {
  if (!ReadInfo(transport, state)) return -1;
  const int keyCount = state.deviceInfo[5];
  if (keyCount > kMaxKeyPositions) {
    Trace(state, std::to_string(keyCount) + " keys do not fit a key table: nothing sent");
    return -1;
  }
  return keyCount;
}

// BeginSession, one block, EndSession; link checks before each step.
// 1, 0 after a failed link check (no EndSession then), or the first failing
// transport result.
template <class Send>
int RunSession(CHidTransport& transport, const KeyDeviceState& state, Send send) {
  if (!LinkUp(transport, state)) return 0;
  int result = transport.BeginSession();
  if (result != HID_OK) return result;
  if (!LinkUp(transport, state)) return 0;
  result = send();
  if (result != HID_OK) {
    Trace(state, "transfer failed (" + std::to_string(result) + ")");
    return result;
  }
  if (!transport.IsOpen() || !LinkUp(transport, state)) return 0;
  return transport.EndSession();
}

void PutAssignment(std::array<uint8_t, CHidTransport::kMaxBlockSize>& table, int position,
                   const KeyCodeEntry& entry) {
  table[3 * position] = entry.group;
  table[3 * position + 1] = entry.value;
  table[3 * position + 2] = static_cast<uint8_t>(entry.code & 0xFF);
}

int CheckPage(const KeyDeviceState& state, int page) {
  if (page == 0) return HID_OK;
  Trace(state, "key table page " + std::to_string(page) + " refused");
  return HID_ERR_BAD_PAGE;
}

}  // namespace

int TransferKeyTable(CHidTransport& transport, const KeyDeviceState& state,
                     const KeyTableImage& image, const KeyPositionMap& positions, int page,
                     std::vector<KeyListEntry> keys) {
  if (!transport.IsOpen()) return 0;
  if (CheckPage(state, page) != HID_OK) return HID_ERR_BAD_PAGE;
  if (!LinkUp(transport, state)) return 0;
  const int keyCount = FreshKeyCount(transport, state);
  if (keyCount < 0) return 0;
  if (!image.valid || image.keyCount != keyCount) {
    Trace(state, "no key table read from this device: nothing sent");
    return 0;
  }

  std::array<uint8_t, CHidTransport::kMaxBlockSize> table{};
  const size_t length = static_cast<size_t>(keyCount) * 3;
  std::copy_n(image.bytes.begin(), length, table.begin());
  const int macroCount = ReadMacroCount(state.userDataFolder);
  NumberMacroKeys(keys, state.row, positions, keyCount, macroCount);
  const size_t end = std::min(WalkedKeyEnd(state.row, positions), keys.size());
  for (size_t i = 0; i < end; ++i) {
    if (HasPosition(positions, i, keyCount)) PutAssignment(table, positions[i], keys[i].current);
  }

  const int sent = RunSession(transport, state, [&] {
    transport.SetBlockSize(static_cast<uint16_t>(length));
    return transport.WriteKeyTable(table.data(), 0);
  });
  return sent;
}

int TransferSecondKeyTable(CHidTransport& transport, const KeyDeviceState& state,
                           const KeyPositionMap& positions, int page,
                           std::vector<KeyListEntry> keys) {
  if (!transport.IsOpen()) return 0;
  if (CheckPage(state, page) != HID_OK) return HID_ERR_BAD_PAGE;
  if (!LinkUp(transport, state)) return 0;
  const int keyCount = FreshKeyCount(transport, state);
  if (keyCount < 0) return 0;

  std::array<uint8_t, CHidTransport::kMaxBlockSize> table{};
  const size_t end = std::min(WalkedKeyEnd(state.row, positions), keys.size());
  for (size_t i = 0; i < end; ++i) {
    if (HasPosition(positions, i, keyCount)) PutAssignment(table, positions[i], keys[i].current);
  }
  return RunSession(transport, state, [&] {
    transport.SetBlockSize(static_cast<uint16_t>(keyCount * 3));
    return transport.WriteSecondKeyTable(table.data(), 0);
  });
}

int TransferMacros(CHidTransport& transport, const KeyDeviceState& state,
                   const std::vector<int>& macroList) {
  const bool open = transport.IsOpen();
  if (open) {
    if (!LinkUp(transport, state)) return 0;
    if (!ReadInfo(transport, state)) return -1;
  }
  const std::vector<MacroIndexEntry> index = ReadMacroIndex(state.userDataFolder);
  if (index.empty() || macroList.empty()) return 0;

  const std::vector<MacroRecord> records = ReadMacroRecords(state.userDataFolder, index, macroList);
  const uint64_t total = DownloadImageSize(records);
  const uint64_t space =
      state.row.macroSpace != 0 ? state.row.macroSpace : state.deviceInfo[6] * 128u;
  if (total > space) {
    Trace(state,
          "macro image of " + std::to_string(total) + " bytes exceeds " + std::to_string(space));
    return static_cast<int>(std::min<uint64_t>(((total - space) >> 2) + 1, INT_MAX));
  }
  const auto image = BuildDownloadImage(records);
  if (!image) return -1;
  if (!open) return 0;
  const int sent = RunSession(transport, state, [&] {
    return transport.WriteMacroData(image->data(), static_cast<uint32_t>(image->size()));
  });
  return sent == HID_OK ? 0 : -1;
}

int TransferShootData(CHidTransport& transport, const KeyDeviceState& state) {
  if (!transport.IsOpen()) return 0;
  if (!LinkUp(transport, state)) return 0;
  if (!ReadInfo(transport, state)) return HID_ERR_NOT_OPEN;
  const std::optional<std::vector<MacroRecord>> records = ReadShootRecords(state.userDataFolder);
  if (!records) return kShootFileUnreadable;
  const auto image = BuildDownloadImage(*records);
  if (!image) return kShootImageTooLarge;
  const int sent = RunSession(transport, state, [&] {
    return transport.WriteShootData(image->data(), static_cast<uint32_t>(image->size()));
  });
  return sent;
}
