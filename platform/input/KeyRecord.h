#pragma once

#include <cstdint>

#include "platform/input/EvdevKeyTable.h"
#include "platform/input/HookRecords.h"

namespace platform::input {

// One captured input event, as its hook message and record.
struct CapturedKey {
  UINT message = 0;
  KBDLLHOOKSTRUCT record;
};
struct CapturedButton {
  UINT message = 0;
  MOUSEHOOKSTRUCTEX record;
};

// The record of a key event given by its evdev code. `altHeld` and `ctrlHeld`
// are the modifiers before the event; an Alt key counts as held from its own
// press. Alt without Ctrl makes the message a system key message, as keys
// typed with Alt are.
constexpr CapturedKey BuildKeyRecord(uint32_t evdevCode, bool press, bool altHeld, bool ctrlHeld,
                                     uint32_t time) {
  const EvdevKey key = TranslateEvdevKey(evdevCode);
  const bool altKey = evdevCode == KEY_LEFTALT || evdevCode == KEY_RIGHTALT;
  const bool altDown = altKey ? press : altHeld;
  const bool system = altDown && !ctrlHeld;
  CapturedKey captured;
  captured.message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  captured.record.vkCode = key.virtualKey;
  captured.record.scanCode = key.scanCode;
  captured.record.flags = (key.extended ? LLKHF_EXTENDED : 0) | (altDown ? LLKHF_ALTDOWN : 0) |
                          (press ? 0 : LLKHF_UP);
  captured.record.time = time;
  return captured;
}

}  // namespace platform::input
