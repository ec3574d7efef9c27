#include "panels/keyset/EncodeKeySetting.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "device/keys/KeyGroup.h"
#include "device/keys/KeyNameTables.h"
#include "device/keys/SelectionKeyTables.h"

namespace {

constexpr uint8_t kModifierBits[] = {0x00, 0x01, 0x02, 0x04, 0x08};

struct Assignment {
  uint8_t group;
  uint8_t value;
  uint8_t code;
};

// Clamps a number into [low, high] and keeps the clamped number as shown.
int Clamp(int& number, int low, int high) {
  number = std::clamp(number, low, high);
  return number;
}

std::optional<Assignment> RowOf(std::span<const KeyCodeEntry> table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return std::nullopt;
  const KeyCodeEntry& row = table[static_cast<size_t>(index)];
  return Assignment{row.group, row.value, static_cast<uint8_t>(row.code & 0xFF)};
}

uint8_t DelaySpeed(int& delay, int& speed) {
  return static_cast<uint8_t>(Clamp(delay, 0, 15) * 16 + Clamp(speed, 0, 15));
}

Assignment Swing(KeySettingInputs& in) {
  const uint8_t value = DelaySpeed(in.swingDelay, in.swingSpeed);
  const int count = Clamp(in.swingCount, 0, 127);
  return {KeyGroup::Swing, value, static_cast<uint8_t>(in.swingDirection == 1 ? count | 0x80 : count)};
}

// Direction 1 counts down from 128; 0 and 128 both become 0x80.
Assignment Wheel(KeySettingInputs& in) {
  const uint8_t value = DelaySpeed(in.wheelDelay, in.wheelSpeed);
  if (in.wheelDirection == 1) {
    const int count = Clamp(in.wheelCount, 0, 128);
    return {KeyGroup::Wheel, value, static_cast<uint8_t>(((128 - count) | 0x80) % 256)};
  }
  return {KeyGroup::Wheel, value, static_cast<uint8_t>(Clamp(in.wheelCount, 0, 127))};
}

Assignment Fire(KeySettingInputs& in) {
  return {KeyGroup::FireKey, static_cast<uint8_t>(Clamp(in.fireInterval, 10, 255)),
          static_cast<uint8_t>(Clamp(in.fireCount, 0, 255))};
}

Assignment KeyboardKey(const KeySettingInputs& in, const KeyCodeEntry& current) {
  const uint8_t bits = in.modifier >= 1 && in.modifier <= 4 ? kModifierBits[in.modifier] : 0;
  return {KeyGroup::KeyboardKey, bits,
          static_cast<uint8_t>(in.keyTextEmpty ? 0 : current.code & 0xFF)};
}

std::optional<Assignment> Macro(KeySettingInputs& in) {
  if (in.macro < 0 || in.macro >= in.macroCount || in.macro > 255) return std::nullopt;
  const auto index = static_cast<uint8_t>(in.macro);
  if (in.repeatMode == 4)
    return Assignment{KeyGroup::MacroRepeat, index,
                      static_cast<uint8_t>(Clamp(in.repeatCount, 0, 255))};
  // Without a chosen repeat mode the macro plays once.
  const int mode = in.repeatMode >= 0 && in.repeatMode <= 3 ? in.repeatMode : 0;
  return Assignment{KeyGroup::Macro, index, static_cast<uint8_t>(mode)};
}

std::optional<Assignment> Gun(const KeySettingInputs& in) {
  if (in.gun < 0 || static_cast<size_t>(in.gun) >= GunKeyNames.size()) return std::nullopt;
  return Assignment{KeyGroup::GunKey, static_cast<uint8_t>(in.gun), 0};
}

std::optional<Assignment> Encode(int type, KeySettingInputs& in, const KeyCodeEntry& current) {
  switch (type) {
    case KEYFUNC_MOUSEKEY: return RowOf(MouseKeyTable, in.mouseKey);
    case KEYFUNC_MOUSESWING: return Swing(in);
    case KEYFUNC_MOUSEWHEEL: return Wheel(in);
    case KEYFUNC_MOUSEDPI: return RowOf(DpiKeyTable, in.dpi);
    case KEYFUNC_MOUSEFIRE: return Fire(in);
    case KEYFUNC_KEYBOARD: return KeyboardKey(in, current);
    case KEYFUNC_MEDIA: return RowOf(MediaKeyTable, in.media);
    case KEYFUNC_SYSTEM: return RowOf(SystemKeyTable, in.system);
    case KEYFUNC_MACRO: return Macro(in);
    case KEYFUNC_GUNKEY: return Gun(in);
    case KEYFUNC_COMBOKEY: return RowOf(CtrlShortcutKeyTable, in.shortcut);
    default: return std::nullopt;
  }
}

}  // namespace

KeyCodeEntry EncodeKeySetting(int type, KeySettingInputs& inputs, const KeyCodeEntry& current,
                              const KeyCodeEntry& defaults) {
  if (type < KEYFUNC_MOUSEKEY || type > KEYFUNC_COMBOKEY) return defaults;
  const std::optional<Assignment> assignment = Encode(type, inputs, current);
  if (!assignment) return current;
  KeyCodeEntry result = current;
  result.group = assignment->group;
  result.value = assignment->value;
  result.code = static_cast<uint16_t>((current.code & 0xFF00) | assignment->code);
  return result;
}
