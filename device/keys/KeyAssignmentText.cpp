#include "device/keys/KeyAssignmentText.h"

#include <array>
#include <cstdint>

#include "device/keys/KeyGroup.h"
#include "device/keys/KeyNameTables.h"
#include "device/keys/KeyboardKeyPositionTable.h"
#include "device/keys/KeyboardKeyTable.h"
#include "device/keys/SelectionKeyTables.h"

using DuiLib::CDuiString;

namespace {

// Shown as it stands, in every language.
constexpr const char* kClosedText = "关闭";
constexpr const char* kJoin = "+";

enum class Rule {
  KeyboardKey,
  MouseButton,
  Swing,
  Wheel,
  Dpi,
  Fire,
  DpiShift,
  NumberedShortcut,
  ShowWindow,
  Consumer,
  System,
  Macro,
  GunKey,
  DeviceFunction,
  MKey,
  Closed,  // groups without a rule of their own
  NoText,
};

struct GroupRule {
  uint8_t group;
  Rule keyboard;
  Rule mouse;
};

constexpr std::array<GroupRule, 23> kGroupRules = {{
    {KeyGroup::Default, Rule::KeyboardKey, Rule::KeyboardKey},
    {KeyGroup::MouseButton, Rule::MouseButton, Rule::MouseButton},
    {KeyGroup::Swing, Rule::Swing, Rule::Swing},
    {KeyGroup::Wheel, Rule::Wheel, Rule::Wheel},
    {KeyGroup::DpiKey, Rule::Dpi, Rule::Dpi},
    {KeyGroup::FireKey, Rule::Fire, Rule::Fire},
    {KeyGroup::MouseMove, Rule::NoText, Rule::NoText},
    {KeyGroup::DpiShift, Rule::DpiShift, Rule::DpiShift},
    {KeyGroup::KeyboardKey, Rule::KeyboardKey, Rule::KeyboardKey},
    {0x21, Rule::NoText, Rule::NoText},
    {KeyGroup::NumberedShortcut, Rule::NumberedShortcut, Rule::NumberedShortcut},
    {KeyGroup::ShowWindow, Rule::ShowWindow, Rule::ShowWindow},
    {KeyGroup::Consumer, Rule::Consumer, Rule::Consumer},
    {KeyGroup::System, Rule::System, Rule::System},
    {0x50, Rule::NoText, Rule::NoText},
    {0x60, Rule::NoText, Rule::NoText},
    {KeyGroup::Macro, Rule::Macro, Rule::Macro},
    {KeyGroup::MacroRepeat, Rule::Macro, Rule::Macro},
    {KeyGroup::GunKey, Rule::Closed, Rule::GunKey},
    {KeyGroup::DeviceFunction, Rule::DeviceFunction, Rule::DeviceFunction},
    {KeyGroup::CtrlShortcut, Rule::NoText, Rule::NoText},
    {0xC0, Rule::NoText, Rule::NoText},
    {KeyGroup::MKey, Rule::MKey, Rule::Closed},
}};

Rule RuleOf(uint8_t group, KeyTextDevice device) {
  for (const GroupRule& row : kGroupRules) {
    if (row.group == group) return device == KeyTextDevice::Keyboard ? row.keyboard : row.mouse;
  }
  return Rule::Closed;
}

uint8_t Low(uint16_t code) { return static_cast<uint8_t>(code & 0xFF); }

// The name of the first row of a table whose value (and code, when asked) match.
template <size_t N>
std::optional<CDuiString> ByValue(const std::array<KeyCodeEntry, N>& table,
                                  const std::array<const char*, N>& names, uint8_t value,
                                  const LanguageTextLookup& text) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i].value == value) return text(names[i]);
  }
  return std::nullopt;
}

std::optional<CDuiString> KeyboardRowName(uint8_t group, uint8_t value, uint8_t code,
                                          const LanguageTextLookup& text) {
  for (size_t i = 0; i < KeyboardKeyTable.size(); ++i) {
    const KeyCodeEntry& row = KeyboardKeyTable[i];
    if (row.group == group && row.value == value && Low(row.code) == code) {
      return text(KeyboardKeyNames[i]);
    }
  }
  return std::nullopt;
}

// Groups 0x00 and 0x20: a named key or modifier, the modifiers of the value's
// bits joined with the key, or a Ctrl shortcut's name on the keyboard.
std::optional<CDuiString> KeyboardKeyText(const KeyCodeEntry& entry, KeyTextDevice device,
                                          const LanguageTextLookup& text) {
  const uint8_t value = entry.value;
  const uint8_t code = Low(entry.code);
  for (size_t i = 0; i < KeyboardKeyTable.size(); ++i) {
    if (KeyboardKeyTable[i].value == value && Low(KeyboardKeyTable[i].code) == code) {
      return text(KeyboardKeyNames[i]);
    }
  }
  if (value == 0 && code == 0) return text("com_key_nothing");
  if (entry.group != KeyGroup::KeyboardKey) return std::nullopt;

  CDuiString joined;
  auto add = [&](const char* id) {
    if (!joined.IsEmpty()) joined += kJoin;
    joined += text(id);
  };
  // The keyboard names right Ctrl with a key by the key alone (or by its
  // shortcut's name below); otherwise each modifier bit is named, in table order.
  const bool keyOnly = device == KeyTextDevice::Keyboard && value == 0x10;
  for (size_t i = 0; i < KeyboardKeyTable.size() && !keyOnly; ++i) {
    const KeyCodeEntry& row = KeyboardKeyTable[i];
    if (row.group == KeyGroup::KeyboardKey && Low(row.code) == 0 && row.value != 0 &&
        (row.value & value) == row.value) {
      add(KeyboardKeyNames[i]);
    }
  }
  if (code != 0) {
    for (size_t i = 0; i < KeyboardKeyTable.size(); ++i) {
      const KeyCodeEntry& row = KeyboardKeyTable[i];
      if (row.group == KeyGroup::KeyboardKey && row.value == 0 && Low(row.code) == code) {
        add(KeyboardKeyNames[i]);
        break;
      }
    }
  }
  if (device == KeyTextDevice::Keyboard && !joined.IsEmpty()) {
    for (size_t i = 0; i < CtrlShortcutKeyTable.size(); ++i) {
      if (CtrlShortcutKeyTable[i].value == value && Low(CtrlShortcutKeyTable[i].code) == code) {
        return text(CtrlShortcutKeyNames[i]);
      }
    }
  }
  if (joined.IsEmpty()) return std::nullopt;
  return joined;
}

}  // namespace

std::optional<CDuiString> KeyAssignmentText(const KeyCodeEntry& entry, KeyTextDevice device,
                                            const std::vector<CDuiString>& macroNames,
                                            const LanguageTextLookup& text) {
  const uint8_t value = entry.value;
  const uint8_t code = Low(entry.code);
  switch (RuleOf(entry.group, device)) {
    case Rule::KeyboardKey:
      return KeyboardKeyText(entry, device, text);
    case Rule::MouseButton:
      return ByValue(MouseKeyTable, MouseKeyNames, value, text);
    case Rule::Swing:
      return text(SwingDirectionNames[code >> 7]);
    case Rule::Wheel:
      return text(WheelDirectionNames[code >> 7]);
    case Rule::Dpi:
      return ByValue(DpiKeyTable, DpiKeyNames, value, text);
    case Rule::Fire:
      return text(FireKeyName);
    case Rule::DpiShift:
      return text("mouse_key_DPI_shift");
    case Rule::NumberedShortcut:
      // Codes 0-8 are the first nine shortcuts, in the shortcut table's order.
      if (value == 0 && code <= 8) return text(CtrlShortcutKeyNames[code]);
      return std::nullopt;
    case Rule::ShowWindow:
      if (value == 0 && code == 0) return text("show_window");
      return std::nullopt;
    case Rule::Consumer:
      for (size_t i = 0; i < MediaKeyTable.size(); ++i) {
        if (MediaKeyTable[i].value == value && Low(MediaKeyTable[i].code) == code) {
          return text(MediaKeyNames[i]);
        }
      }
      return std::nullopt;
    case Rule::System:
      if (code != 0) return std::nullopt;
      return ByValue(SystemKeyTable, SystemKeyNames, value, text);
    case Rule::Macro:
      if (value < macroNames.size()) return macroNames[value];
      return std::nullopt;
    case Rule::GunKey:
      if (value < GunKeyNames.size()) return text(GunKeyNames[value]);
      return std::nullopt;
    case Rule::DeviceFunction:
      if (value == 0x02) return text("mouse_key_smart_key");
      if (value == 0x00) return text("com_key_nothing");
      return KeyboardRowName(entry.group, value, code, text);
    case Rule::MKey:
      return KeyboardRowName(entry.group, value, code, text);
    case Rule::Closed:
      return CDuiString(kClosedText);
    case Rule::NoText:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string_view KeyboardKeyNameId(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kKeyboardKeyIndexCount) return {};
  const KeyAssignment& own = KeyboardKeyPositionTable[keyIndex];
  for (size_t i = 0; i < KeyboardKeyTable.size(); ++i) {
    if (AssignmentOf(KeyboardKeyTable[i]) == own) return KeyboardKeyNames[i];
  }
  return {};
}

KeyTooltip MakeKeyTooltip(int keyIndex, const CDuiString& assignmentText,
                          const LanguageTextLookup& text) {
  KeyTooltip tooltip;
  const std::string_view id = KeyboardKeyNameId(keyIndex);
  if (!id.empty()) tooltip.title = text(id);
  tooltip.keySet = tooltip.title.CompareCaseFolded(assignmentText.view()) == 0 ? 1 : 0;
  tooltip.text = tooltip.title + text("Key_Set") + assignmentText;
  return tooltip;
}
