#pragma once

#include <vector>

#include "device/keys/KeyGroup.h"
#include "storage/KeyCodeEntry.h"

// Keys refer to macros by their index in the macro list, so removing macro m
// gives the keys that ran it back their default and moves later numbers
// down by one. True when some key changed.
inline bool RemoveMacroFromKeys(std::vector<KeyListEntry>& keys, int m) {
  bool changed = false;
  for (KeyListEntry& key : keys) {
    if (!KeyGroup::IsMacro(key.current.group) || key.current.value < m) continue;
    if (key.current.value == m)
      key.current = key.defaults;
    else
      --key.current.value;
    changed = true;
  }
  return changed;
}

// Whether some key runs macro m.
inline bool KeysRunMacro(const std::vector<KeyListEntry>& keys, int m) {
  for (const KeyListEntry& key : keys)
    if (KeyGroup::IsMacro(key.current.group) && key.current.value == m) return true;
  return false;
}
