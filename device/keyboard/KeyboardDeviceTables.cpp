#include "device/keyboard/KeyboardDeviceTables.h"

#include <algorithm>
#include <string>

#include "device/keys/KeyKindRow.h"
#include "device/keys/KeyTableRead.h"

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
  KeyboardDeviceTables tables;
  if (!ReadKeyTablesInSession(transport, "keyboard", tables.deviceInfo, tables.image,
                              tables.ledTable.data())) {
    return std::nullopt;
  }
  const int keys = tables.image.keyCount;
  tables.positions = BuildKeyPositionMap(KeyboardKeyRow, tables.image.bytes, keys);
  tables.leds = BuildKeyLedMap(tables.positions, tables.ledTable, keys);
  return tables;
}
