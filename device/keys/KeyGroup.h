#pragma once

#include <cstdint>

// The group byte of a key assignment: what kind of function the key has.
namespace KeyGroup {
inline constexpr uint8_t Default = 0x00;  // shown as the key's own function
inline constexpr uint8_t MouseButton = 0x10;
inline constexpr uint8_t Swing = 0x11;
inline constexpr uint8_t Wheel = 0x12;
inline constexpr uint8_t DpiKey = 0x13;
inline constexpr uint8_t FireKey = 0x14;
inline constexpr uint8_t MouseMove = 0x15;  // macro events only
inline constexpr uint8_t DpiShift = 0x16;
inline constexpr uint8_t KeyboardKey = 0x20;
inline constexpr uint8_t NumberedShortcut = 0x22;
inline constexpr uint8_t ShowWindow = 0x23;
inline constexpr uint8_t Consumer = 0x30;
inline constexpr uint8_t System = 0x40;
inline constexpr uint8_t Macro = 0x70;
inline constexpr uint8_t MacroRepeat = 0x71;
inline constexpr uint8_t GunKey = 0x72;
inline constexpr uint8_t DeviceFunction = 0xA0;
inline constexpr uint8_t CtrlShortcut = 0xB0;
inline constexpr uint8_t MKey = 0xD0;

// A key that plays a macro (once or repeated); its value is a macro index.
inline constexpr bool IsMacro(uint8_t group) { return group == Macro || group == MacroRepeat; }
}  // namespace KeyGroup

// The kinds of function the key panel offers; also its function page index.
enum KeyFunctionType : int {
  KEYFUNC_DEFAULT = 0,
  KEYFUNC_MOUSEKEY = 1,
  KEYFUNC_MOUSESWING = 2,
  KEYFUNC_MOUSEWHEEL = 3,
  KEYFUNC_MOUSEDPI = 4,
  KEYFUNC_MOUSEFIRE = 5,
  KEYFUNC_KEYBOARD = 6,
  KEYFUNC_MEDIA = 7,
  KEYFUNC_SYSTEM = 8,
  KEYFUNC_MACRO = 9,
  KEYFUNC_GUNKEY = 10,
  KEYFUNC_COMBOKEY = 11,
};
