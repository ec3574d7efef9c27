#include "device/keys/MacroWalk.h"

#include <algorithm>

#include "device/keys/KeyGroup.h"
#include "storage/JsonAccess.h"

int MacroCount(const Json::Value& macroConfig) {
  const Json::Value& items = JsonMember(macroConfig, "MacroInfo");
  return items.isArray() ? static_cast<int>(items.size()) : 0;
}

size_t WalkedKeyEnd(const KeyKindRow& row, const KeyPositionMap& positions) {
  if (row.walkedKeys <= 0) return positions.size();
  return std::min(positions.size(), static_cast<size_t>(row.walkedKeys));
}

std::vector<int> NumberMacroKeys(std::vector<KeyListEntry>& keys, const KeyKindRow& row,
                                 const KeyPositionMap& positions, int keyCount, int macroCount) {
  std::vector<int> used;
  const size_t end = std::min(WalkedKeyEnd(row, positions), keys.size());
  for (size_t i = 0; i < end; ++i) {
    if (!HasPosition(positions, i, keyCount)) continue;
    KeyCodeEntry& current = keys[i].current;
    if (!KeyGroup::IsMacro(current.group)) continue;
    if (current.value >= macroCount) {
      current = keys[i].defaults;
      continue;
    }
    auto found = std::find(used.begin(), used.end(), current.value);
    if (found == used.end()) found = used.insert(used.end(), current.value);
    current.value = static_cast<uint8_t>(found - used.begin());
  }
  return used;
}

std::vector<int> MacroListOf(std::vector<KeyListEntry> keys, const KeyKindRow& row,
                             const KeyPositionMap& positions, int keyCount, int macroCount) {
  return NumberMacroKeys(keys, row, positions, keyCount, macroCount);
}
