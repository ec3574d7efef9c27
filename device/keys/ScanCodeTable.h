#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "device/keys/KeyboardKeyTable.h"

// The keys a captured keystroke is recognised by: {virtual key, set-1 scan
// code, extended flag}. Row i is the key of KeyboardKeyTable row i; the last
// keyboard row (K42) has no scan code and no row here.
struct ScanCodeEntry {
  uint16_t virtualKey = 0;
  uint8_t scanCode = 0;
  uint8_t extended = 0;
};
static_assert(sizeof(ScanCodeEntry) == 4);

inline constexpr int kScanCodeCount = 113;

inline constexpr std::array<ScanCodeEntry, kScanCodeCount> ScanCodeTable = {{
    {0xA2, 0x1D, 0},   // 0 LCtrl
    {0xA0, 0x2A, 0},   // 1 LShift
    {0xA4, 0x38, 0},   // 2 LAlt
    {0x5B, 0x5B, 1},   // 3 LWin
    {0xA3, 0x1D, 1},   // 4 RCtrl
    {0xA1, 0x36, 1},   // 5 RShift
    {0xA5, 0x38, 1},   // 6 RAlt
    {0x5C, 0x5C, 1},   // 7 RWin
    {0x41, 0x1E, 0},   // 8 A
    {0x42, 0x30, 0},   // 9 B
    {0x43, 0x2E, 0},   // 10 C
    {0x44, 0x20, 0},   // 11 D
    {0x45, 0x12, 0},   // 12 E
    {0x46, 0x21, 0},   // 13 F
    {0x47, 0x22, 0},   // 14 G
    {0x48, 0x23, 0},   // 15 H
    {0x49, 0x17, 0},   // 16 I
    {0x4A, 0x24, 0},   // 17 J
    {0x4B, 0x25, 0},   // 18 K
    {0x4C, 0x26, 0},   // 19 L
    {0x4D, 0x32, 0},   // 20 M
    {0x4E, 0x31, 0},   // 21 N
    {0x4F, 0x18, 0},   // 22 O
    {0x50, 0x19, 0},   // 23 P
    {0x51, 0x10, 0},   // 24 Q
    {0x52, 0x13, 0},   // 25 R
    {0x53, 0x1F, 0},   // 26 S
    {0x54, 0x14, 0},   // 27 T
    {0x55, 0x16, 0},   // 28 U
    {0x56, 0x2F, 0},   // 29 V
    {0x57, 0x11, 0},   // 30 W
    {0x58, 0x2D, 0},   // 31 X
    {0x59, 0x15, 0},   // 32 Y
    {0x5A, 0x2C, 0},   // 33 Z
    {0x31, 0x02, 0},   // 34 1
    {0x32, 0x03, 0},   // 35 2
    {0x33, 0x04, 0},   // 36 3
    {0x34, 0x05, 0},   // 37 4
    {0x35, 0x06, 0},   // 38 5
    {0x36, 0x07, 0},   // 39 6
    {0x37, 0x08, 0},   // 40 7
    {0x38, 0x09, 0},   // 41 8
    {0x39, 0x0A, 0},   // 42 9
    {0x30, 0x0B, 0},   // 43 0
    {0x0D, 0x1C, 0},   // 44 Enter
    {0x1B, 0x01, 0},   // 45 Esc
    {0x08, 0x0E, 0},   // 46 BackSpace
    {0x09, 0x0F, 0},   // 47 Tab
    {0x20, 0x39, 0},   // 48 Space
    {0xBD, 0x0C, 0},   // 49 -
    {0xBB, 0x0D, 0},   // 50 =
    {0xDB, 0x1A, 0},   // 51 [
    {0xDD, 0x1B, 0},   // 52 ]
    {0xDC, 0x2B, 0},   // 53 xiegang
    {0xBA, 0x27, 0},   // 54 ;
    {0xDE, 0x28, 0},   // 55 '
    {0xC0, 0x29, 0},   // 56 `
    {0xBC, 0x33, 0},   // 57 <
    {0xBE, 0x34, 0},   // 58 .
    {0xBF, 0x35, 0},   // 59 /
    {0x14, 0x3A, 0},   // 60 Caplk
    {0x70, 0x3B, 0},   // 61 F1
    {0x71, 0x3C, 0},   // 62 F2
    {0x72, 0x3D, 0},   // 63 F3
    {0x73, 0x3E, 0},   // 64 F4
    {0x74, 0x3F, 0},   // 65 F5
    {0x75, 0x40, 0},   // 66 F6
    {0x76, 0x41, 0},   // 67 F7
    {0x77, 0x42, 0},   // 68 F8
    {0x78, 0x43, 0},   // 69 F9
    {0x79, 0x44, 0},   // 70 F10
    {0x7A, 0x57, 0},   // 71 F11
    {0x7B, 0x58, 0},   // 72 F12
    {0x2C, 0x37, 1},   // 73 Print Scr
    {0x91, 0x46, 0},   // 74 Scroll Lock
    {0x13, 0x45, 0},   // 75 Pause
    {0x2D, 0x52, 1},   // 76 Insert
    {0x24, 0x47, 1},   // 77 Home
    {0x21, 0x49, 1},   // 78 Page Up
    {0x2E, 0x53, 1},   // 79 Delete
    {0x23, 0x4F, 1},   // 80 End
    {0x22, 0x51, 1},   // 81 Page Down
    {0x27, 0x4D, 1},   // 82 Right
    {0x25, 0x4B, 1},   // 83 Left
    {0x28, 0x50, 1},   // 84 Down
    {0x26, 0x48, 1},   // 85 Up
    {0x90, 0x45, 1},   // 86 Num Lock
    {0x6F, 0x35, 1},   // 87 Num /
    {0x6A, 0x37, 0},   // 88 Num *
    {0x6D, 0x4A, 0},   // 89 Num -
    {0x6B, 0x4E, 0},   // 90 Num +
    {0x101, 0x1C, 1},  // 91 Num Enter
    {0x61, 0x4F, 0},   // 92 Num 1
    {0x62, 0x50, 0},   // 93 Num 2
    {0x63, 0x51, 0},   // 94 Num 3
    {0x64, 0x4B, 0},   // 95 Num 4
    {0x65, 0x4C, 0},   // 96 Num 5
    {0x66, 0x4D, 0},   // 97 Num 6
    {0x67, 0x47, 0},   // 98 Num 7
    {0x68, 0x48, 0},   // 99 Num 8
    {0x69, 0x49, 0},   // 100 Num 9
    {0x60, 0x52, 0},   // 101 Num 0
    {0x6E, 0x53, 0},   // 102 Decimal
    {0x5D, 0x5D, 1},   // 103 App
    {0xE2, 0x56, 0},   // 104 K45
    {0xC1, 0x73, 0},   // 105 K56
    {0xFF, 0x7D, 0},   // 106 K14
    {0xC2, 0x7E, 0},   // 107 K107
    {0xEB, 0x7B, 0},   // 108 K131
    {0xFF, 0x79, 0},   // 109 K132
    {0xFF, 0x70, 0},   // 110 K133
    {0xE9, 0x71, 0},   // 111 K150
    {0xFF, 0x72, 0},   // 112 K151
}};

// The first row whose scan code and extended flag are the key's; -1 when none
// (a media key, for example).
constexpr int FindScanCodeRow(uint32_t scanCode, bool extended) {
  for (int i = 0; i < kScanCodeCount; ++i)
    if (ScanCodeTable[i].scanCode == scanCode && (ScanCodeTable[i].extended != 0) == extended)
      return i;
  return -1;
}

namespace scan_code_table_detail {

template <size_t Row>
constexpr bool RowNamesKeyboardKey() {
  static_assert(ScanCodeTable[Row].virtualKey == KeyboardKeyTable[Row].key,
                "a ScanCodeTable row is not the key of its KeyboardKeyTable row");
  return true;
}

template <size_t... Rows>
constexpr bool EveryRowNamesKeyboardKey(std::index_sequence<Rows...>) {
  return (RowNamesKeyboardKey<Rows>() && ...);
}

static_assert(EveryRowNamesKeyboardKey(std::make_index_sequence<kScanCodeCount>{}));

}  // namespace scan_code_table_detail
