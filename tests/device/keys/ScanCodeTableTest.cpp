// The scan-code table against the keyboard table and the evdev translation a
// capture uses: every row is reached by exactly one Linux key code, with the
// row's scan code, extended flag and virtual key.
#include <gtest/gtest.h>

#include <map>

#include "device/keys/ScanCodeTable.h"
#include "platform/input/EvdevKeyTable.h"

namespace {

using platform::input::TranslateEvdevKey;

TEST(ScanCodeTableTest, EveryRowIsReachedByExactlyOneEvdevCode) {
  std::map<int, int> reached;  // row -> count
  std::map<int, uint32_t> codeOf;
  for (uint32_t code = 0; code < 768; ++code) {
    const auto key = TranslateEvdevKey(code);
    if (key.scanCode == 0) {
      EXPECT_EQ(key.virtualKey, 0) << "code " << code;
      continue;
    }
    const int row = FindScanCodeRow(key.scanCode, key.extended);
    ASSERT_GE(row, 0) << "code " << code << " gives a key the table does not list";
    ++reached[row];
    codeOf[row] = code;
    // The keypad Enter row carries the table's own marker; a hook reports Enter.
    const uint16_t expected = ScanCodeTable[row].virtualKey == 0x101 ? 0x0D : ScanCodeTable[row].virtualKey;
    EXPECT_EQ(key.virtualKey, expected) << "row " << row;
  }
  for (int row = 0; row < kScanCodeCount; ++row)
    EXPECT_EQ(reached[row], 1) << "row " << row << " (" << KeyboardKeyNames[row] << ")";
}

TEST(ScanCodeTableTest, KeysThatDifferOnlyByTheExtendedFlag) {
  struct Case {
    const char* name;
    uint32_t evdev;
    uint8_t scan;
    bool extended;
    int row;
  };
  const Case cases[] = {
      {"A", KEY_A, 0x1E, false, 8},
      {"Enter", KEY_ENTER, 0x1C, false, 44},
      {"keypad Enter", KEY_KPENTER, 0x1C, true, 91},
      {"left Alt", KEY_LEFTALT, 0x38, false, 2},
      {"right Alt", KEY_RIGHTALT, 0x38, true, 6},
      {"Print Screen", KEY_SYSRQ, 0x37, true, 73},
      {"keypad *", KEY_KPASTERISK, 0x37, false, 88},
      {"Pause", KEY_PAUSE, 0x45, false, 75},
      {"Num Lock", KEY_NUMLOCK, 0x45, true, 86},
      {"/", KEY_SLASH, 0x35, false, 59},
      {"keypad /", KEY_KPSLASH, 0x35, true, 87},
  };
  for (const Case& c : cases) {
    const auto key = TranslateEvdevKey(c.evdev);
    EXPECT_EQ(key.scanCode, c.scan) << c.name;
    EXPECT_EQ(key.extended, c.extended) << c.name;
    EXPECT_EQ(FindScanCodeRow(key.scanCode, key.extended), c.row) << c.name;
  }
}

TEST(ScanCodeTableTest, KeysWithoutARowTranslateToNothing) {
  for (const uint32_t code : std::initializer_list<uint32_t>{KEY_VOLUMEUP, KEY_PLAYPAUSE, KEY_F13, KEY_RESERVED, 300, 5000}) {
    const auto key = TranslateEvdevKey(code);
    EXPECT_EQ(key.scanCode, 0) << code;
    EXPECT_EQ(key.virtualKey, 0) << code;
  }
  EXPECT_EQ(FindScanCodeRow(0, false), -1);
}

}  // namespace
