#include "panels/keyset/DecodeAssignment.h"

#include <span>

#include "device/keys/KeyGroup.h"
#include "device/keys/KeyNameTables.h"
#include "device/keys/KeyboardKeyTable.h"
#include "device/keys/SelectionKeyTables.h"

namespace {

constexpr int kModifierRows = 8;
constexpr uint8_t kCtrlShortcutValue = 0x10;

uint8_t Low(const KeyCodeEntry& entry) { return static_cast<uint8_t>(entry.code & 0xFF); }

// The first row with the entry's value and code; -1 when none.
int FindRow(std::span<const KeyCodeEntry> table, const KeyCodeEntry& entry) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].value == entry.value && Low(table[i]) == Low(entry)) return static_cast<int>(i);
  return -1;
}

// The first plain key row (from row 8 on) whose usage is code; -1 when none.
int FindKeyRow(uint8_t code) {
  for (int i = kModifierRows; i < kKeyboardKeyCount; ++i) {
    const KeyCodeEntry& row = KeyboardKeyTable[static_cast<size_t>(i)];
    if (row.group == KeyGroup::KeyboardKey && row.value == 0 && Low(row) == code) return i;
  }
  return -1;
}

void DecodeKeyboardKey(const KeyCodeEntry& entry, DecodedAssignment& out) {
  out.type = KEYFUNC_KEYBOARD;
  const int keyRow = FindKeyRow(Low(entry));
  out.keyTextId = keyRow >= 0 ? KeyboardKeyNames[static_cast<size_t>(keyRow)] : nullptr;
  if (entry.value == 0) {
    if (keyRow >= 0) {
      out.inputs.modifier = 0;
    } else {
      KeyCodeEntry cleared = entry;
      cleared.value = 0;
      cleared.code = 0;
      out.replaceCurrent = cleared;
    }
    return;
  }
  // One modifier bit names its option; several bits show as none.
  out.inputs.modifier = 0;
  for (int k = 0; k < kModifierRows; ++k) {
    const KeyCodeEntry& row = KeyboardKeyTable[static_cast<size_t>(k)];
    if (row.group == KeyGroup::KeyboardKey && row.value == entry.value && Low(row) == 0) {
      out.inputs.modifier = ModifierOptionOfRow(k);
      break;
    }
  }
}

void DecodeMacro(const KeyCodeEntry& entry, int macroCount, DecodedAssignment& out) {
  out.type = KEYFUNC_MACRO;
  const bool known = entry.value < macroCount;
  out.inputs.macro = known ? entry.value : -1;
  if (entry.group == KeyGroup::MacroRepeat) {
    out.inputs.repeatMode = 4;
    out.inputs.repeatCount = Low(entry);
    out.setsRepeatCount = true;
    out.showRepeatCount = known;
    return;
  }
  out.inputs.repeatMode = known && Low(entry) <= 4 ? Low(entry) : -1;
}

}  // namespace

DecodedAssignment DecodeAssignment(const KeyCodeEntry& entry, const KeyCodeEntry& defaults,
                                   int macroCount) {
  DecodedAssignment out;
  KeySettingInputs& in = out.inputs;
  const uint8_t group = KeyCodeEntry::Equals(entry, defaults) ? KeyGroup::Default : entry.group;
  switch (group) {
    case KeyGroup::Default:
      out.type = KEYFUNC_DEFAULT;
      break;
    case KeyGroup::MouseButton:
      out.type = KEYFUNC_MOUSEKEY;
      in.mouseKey = FindRow(MouseKeyTable, entry);
      break;
    case KeyGroup::Swing:
      out.type = KEYFUNC_MOUSESWING;
      in.swingDelay = entry.value / 16;
      in.swingSpeed = entry.value % 16;
      in.swingDirection = (Low(entry) & 0x80) ? 1 : 0;
      in.swingCount = Low(entry) % 128;
      break;
    case KeyGroup::Wheel:
      out.type = KEYFUNC_MOUSEWHEEL;
      in.wheelDelay = entry.value / 16;
      in.wheelSpeed = entry.value % 16;
      in.wheelDirection = (Low(entry) & 0x80) ? 1 : 0;
      in.wheelCount = in.wheelDirection == 1 ? 128 - Low(entry) % 128 : Low(entry);
      break;
    case KeyGroup::DpiKey:
      out.type = KEYFUNC_MOUSEDPI;
      in.dpi = FindRow(DpiKeyTable, entry);
      break;
    case KeyGroup::FireKey:
      out.type = KEYFUNC_MOUSEFIRE;
      in.fireInterval = entry.value;
      in.fireCount = Low(entry);
      break;
    case KeyGroup::KeyboardKey:
      if (entry.value == kCtrlShortcutValue) {
        out.type = KEYFUNC_COMBOKEY;
        in.shortcut = FindRow(CtrlShortcutKeyTable, entry);
      } else {
        DecodeKeyboardKey(entry, out);
      }
      break;
    case KeyGroup::Consumer:
      out.type = KEYFUNC_MEDIA;
      in.media = FindRow(MediaKeyTable, entry);
      break;
    case KeyGroup::System:
      out.type = KEYFUNC_SYSTEM;
      in.system = FindRow(SystemKeyTable, entry);
      break;
    case KeyGroup::Macro:
    case KeyGroup::MacroRepeat:
      DecodeMacro(entry, macroCount, out);
      break;
    case KeyGroup::GunKey:
      out.type = KEYFUNC_GUNKEY;
      in.gun = entry.value < GunKeyNames.size() ? entry.value : -1;
      break;
    case KeyGroup::CtrlShortcut:
      out.type = KEYFUNC_COMBOKEY;
      break;
    default:
      break;
  }
  return out;
}
