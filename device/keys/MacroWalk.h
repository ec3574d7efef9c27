#pragma once

#include <json/value.h>

#include <vector>

#include "device/keys/KeyKindRow.h"
#include "device/keys/KeyPositionMap.h"
#include "storage/KeyCodeEntry.h"

// Items of "MacroInfo" in a parsed macro.config; 0 for anything else.
int MacroCount(const Json::Value& macroConfig);

// The one walk that numbers macros for the device, shared by the macro list
// and the key-table writer so the table's macro numbers and the image's record
// order cannot drift. Keys with a position are walked in ascending index
// order; a macro key (0x70, 0x71) whose macro index is below macroCount gets
// the rank of that macro's first use as its value, one whose macro is gone
// gets its default half. Keys beyond the list are skipped. Returns the macro
// indexes in device order.
std::vector<int> NumberMacroKeys(std::vector<KeyListEntry>& keys, const KeyKindRow& row,
                                 const KeyPositionMap& positions, int keyCount, int macroCount);

// The macros the keys use, in device order; the keys are not changed.
std::vector<int> MacroListOf(std::vector<KeyListEntry> keys, const KeyKindRow& row,
                             const KeyPositionMap& positions, int keyCount, int macroCount);

// Index range the walk covers for a kind: below this.
size_t WalkedKeyEnd(const KeyKindRow& row, const KeyPositionMap& positions);
