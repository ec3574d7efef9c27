#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "dui/CDuiString.h"
#include "storage/KeyCodeEntry.h"

// Which page shows the text: the two differ for Ctrl shortcuts, recoil
// pattern keys (0x72) and M keys (0xD0).
enum class KeyTextDevice { Keyboard, Mouse };

// The current language's text of a language id (the page asks its hidden
// "text_test" label).
using LanguageTextLookup = std::function<DuiLib::CDuiString(std::string_view id)>;

// The text a page shows for an assignment, or nothing when the key should
// keep what it shows. macroNames are the names of "MacroInfo" in order.
std::optional<DuiLib::CDuiString> KeyAssignmentText(
    const KeyCodeEntry& assignment, KeyTextDevice device,
    const std::vector<DuiLib::CDuiString>& macroNames, const LanguageTextLookup& text);

// A keyboard key button's tooltip for its assignment text.
struct KeyTooltip {
  DuiLib::CDuiString title;  // the key's own name
  DuiLib::CDuiString text;   // name, the "Key_Set" text, then the assignment text
  int keySet = 0;            // 1 when the assignment text is the key's own name
};
KeyTooltip MakeKeyTooltip(int keyIndex, const DuiLib::CDuiString& assignmentText,
                          const LanguageTextLookup& text);

// The language id of a keyboard key index's own name; empty when its built-in
// assignment names no key.
std::string_view KeyboardKeyNameId(int keyIndex);
