#include "device/keyboard/KeyboardDeviceTables.h"

#include <algorithm>
#include <string>

#include "device/keys/KeyKindRow.h"
#include "platform/trace/DebugOutput.h"

namespace {

void Trace(const std::string& what) { DebugOutput("keyboard: " + what); }

// The reads of the session; false at the first that fails.
bool ReadAll(CHidTransport& transport, KeyboardDeviceTables& tables) {
  int result = transport.ReadDeviceInfo(tables.deviceInfo.data());
  if (result != HID_OK) {
    Trace("device information read failed (" + std::to_string(result) + ")");
    return false;
  }
  const int keys = tables.deviceInfo[5];
  if (!transport.SetBlockSize(static_cast<uint16_t>(keys * 3))) {
    Trace(std::to_string(keys) + " keys do not fit a key table: tables not read");
    return false;
  }
  result = transport.ReadKeyTable(tables.image.bytes.data());
  if (result == HID_OK) result = transport.ReadKeyLedTable(tables.ledTable.data());
  if (result != HID_OK) {
    Trace("key table read failed (" + std::to_string(result) + ")");
    return false;
  }
  tables.image.keyCount = keys;
  tables.image.valid = true;
  return true;
}

}  // namespace

KeyLedMap BuildKeyLedMap(const KeyPositionMap& positions, std::span<const uint8_t> ledTable,
                         int keyCount) {
  KeyLedMap leds(kKeyboardKeyIndexCount, kNoLed);
  const size_t keys = std::min(leds.size(), positions.size());
  for (size_t key = 0; key < keys; ++key) {
    const int position = positions[key];
    if (!HasPosition(positions, key, keyCount) || static_cast<size_t>(position) >= ledTable.size())
      continue;
    const int led = ledTable[static_cast<size_t>(position)];
    leds[key] = led < kMaxKeyPositions ? led : kNoLed;
  }
  return leds;
}

std::optional<KeyboardDeviceTables> ReadKeyboardDeviceTables(CHidTransport& transport) {
  if (!transport.IsOpen()) return std::nullopt;
  int result = transport.BeginSession();
  if (result != HID_OK) {
    Trace("tables not read: session not begun (" + std::to_string(result) + ")");
    return std::nullopt;
  }
  KeyboardDeviceTables tables;
  const bool read = ReadAll(transport, tables);
  result = transport.EndSession();
  if (!read) return std::nullopt;
  if (result != HID_OK) Trace("tables read; session end failed (" + std::to_string(result) + ")");
  const int keys = tables.image.keyCount;
  tables.positions = BuildKeyPositionMap(KeyboardKeyRow, tables.image.bytes, keys);
  tables.leds = BuildKeyLedMap(tables.positions, tables.ledTable, keys);
  return tables;
}
