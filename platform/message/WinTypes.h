#pragma once

#include <cstdint>

// The window-system types the program's code is written against. Win32 names
// stay in the global namespace, as the calling code spells them; everything of
// our own design lives in namespace platform.

struct HWND__;
// A window handle: an opaque number, never dereferenced and never reused.
using HWND = HWND__*;

using UINT = unsigned int;
static_assert(sizeof(UINT) == 4);
using DWORD = uint32_t;
using BOOL = int;
using UINT_PTR = uintptr_t;
using ULONG_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// The payload of WM_COPYDATA. The receiver reads lpData only while it handles
// the message; the sender keeps the bytes alive for that time.
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  void* lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

using WORD = uint16_t;
inline constexpr WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
inline constexpr WORD HIWORD(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
