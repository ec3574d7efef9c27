#pragma once

#include <optional>

#include "panels/keyset/KeySettingInputs.h"
#include "storage/KeyCodeEntry.h"

// An assignment as the panel shows it: its function type (-1 when the panel
// offers none for it) and the inputs of that type's page.
struct DecodedAssignment {
  int type = -1;
  KeySettingInputs inputs;
  // The key text's language id for a keyboard key; null for an empty text.
  const char* keyTextId = nullptr;
  // A plain macro leaves the repeat count edit as it was.
  bool setsRepeatCount = false;
  bool showRepeatCount = false;
  // A keyboard key whose usage no key row names: the panel's current entry
  // becomes this (value and code cleared).
  std::optional<KeyCodeEntry> replaceCurrent;
};

// Decodes an entry against the key's default (equal: the default type) and
// the number of macros in the panel's list. Every input of the decoded page is
// set, so no value of a previously shown key stays on view; a row that no
// table holds selects nothing.
DecodedAssignment DecodeAssignment(const KeyCodeEntry& entry, const KeyCodeEntry& defaults,
                                   int macroCount);

// The modifier option of key row k (0-7): left and right Ctrl 1, Shift 2,
// Alt 3, Win 4.
constexpr int ModifierOptionOfRow(int row) { return ((row + 1) % 5) + ((row + 1) / 5); }
