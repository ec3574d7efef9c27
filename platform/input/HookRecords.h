#pragma once

#include <cstdint>

#include "platform/message/WindowMessages.h"

// The records a low-level input hook hands to its procedure, laid out with the
// Win32 field names the receivers read. A record lives only for the call that
// carries it.

inline constexpr int HC_ACTION = 0;

// KBDLLHOOKSTRUCT flags.
inline constexpr DWORD LLKHF_EXTENDED = 0x01;
inline constexpr DWORD LLKHF_ALTDOWN = 0x20;
inline constexpr DWORD LLKHF_UP = 0x80;

// The lock keys, which a keyboard hook lets through.
inline constexpr DWORD VK_CAPITAL = 0x14;
inline constexpr DWORD VK_NUMLOCK = 0x90;
inline constexpr DWORD VK_SCROLL = 0x91;

inline constexpr WORD XBUTTON1 = 1;  // back
inline constexpr WORD XBUTTON2 = 2;  // forward
inline constexpr int WHEEL_DELTA = 120;

struct KBDLLHOOKSTRUCT {
  DWORD vkCode = 0;
  DWORD scanCode = 0;
  DWORD flags = 0;
  DWORD time = 0;
  ULONG_PTR dwExtraInfo = 0;
};

struct MOUSEHOOKSTRUCTEX {
  // Screen coordinates, in the pixels window rectangles use.
  struct Point {
    int32_t x = 0;
    int32_t y = 0;
  } pt;
  HWND hwnd = nullptr;
  UINT wHitTestCode = 0;
  ULONG_PTR dwExtraInfo = 0;
  // High word: the X button (XBUTTON1, XBUTTON2) or the signed wheel delta.
  DWORD mouseData = 0;
};

inline bool IsLockKey(DWORD vkCode) {
  return vkCode == VK_CAPITAL || vkCode == VK_NUMLOCK || vkCode == VK_SCROLL;
}
