#include "device/keyboard/KeyboardDeviceTables.h"

#include <gtest/gtest.h>

#include <array>

#include "device/keys/KeyboardKeyPositionTable.h"
#include "tests/device/keyboard/SimKeyboardFixture.h"
#include "tests/support/TraceCapture.h"

namespace {

using testsupport::SimKeyboardLinkTest;

class KeyboardTablesReadTest : public testsupport::SimKeyboardFixture {};

TEST_P(SimKeyboardLinkTest, MapsComeFromTheShuffledFactoryTable) {
  const auto tables = ReadKeyboardDeviceTables(transport_);
  ASSERT_TRUE(tables.has_value());
  EXPECT_TRUE(tables->image.valid);
  EXPECT_EQ(tables->image.keyCount, 126);
  EXPECT_EQ(Commands().front(), 0x01);
  EXPECT_EQ(Commands().back(), 0x02);
  ASSERT_EQ(tables->positions.size(), 170u);
  ASSERT_EQ(tables->leds.size(), 170u);
  int shuffled = 0;
  for (int key = 0; key < 126; ++key) {
    const int p = tables->positions[key];
    ASSERT_LT(p, 126) << key;
    const uint8_t* at = tables->image.bytes.data() + 3 * p;
    EXPECT_EQ((KeyAssignment{at[0], at[1], at[2]}), KeyboardKeyPositionTable[key]) << key;
    if (p != key) ++shuffled;
  }
  EXPECT_GT(shuffled, 100);
  EXPECT_EQ(tables->leds[75], 106);   // Enter
  EXPECT_EQ(tables->leds[55], 107);   // backslash
  EXPECT_EQ(tables->leds[110], 110);  // FN
  // Keys without an own row share the lowest 20.00.00 position and its LED.
  EXPECT_EQ(tables->positions[18], tables->positions[104]);
  EXPECT_EQ(tables->positions[126], tables->positions[18]);
  EXPECT_EQ(tables->leds[150], tables->leds[18]);
}

TEST(KeyLedMap, LedsOfPositionsAndNone) {
  KeyPositionMap positions(170, 255);
  positions[0] = 0;
  positions[1] = 1;
  positions[2] = 2;
  positions[3] = 5;  // beyond the key count
  std::array<uint8_t, 8> leds = {7, 170, 255, 3, 3, 3, 3, 3};
  const KeyLedMap map = BuildKeyLedMap(positions, leds, 4);
  EXPECT_EQ(map[0], 7);
  EXPECT_EQ(map[1], kNoLed);  // LED 170 has no slot
  EXPECT_EQ(map[2], kNoLed);
  EXPECT_EQ(map[3], kNoLed);
  EXPECT_EQ(map[4], kNoLed);
}

TEST_F(KeyboardTablesReadTest, NothingIsTakenFromAnIncompleteRead) {
  struct Case {
    const char* name;
    int keyCount;
    uint8_t failing;  // 0: none
    bool read;
  } cases[] = {
      {"170 keys fit", 170, 0, true},
      {"171 keys do not fit a table", 171, 0, false},
      {"key table rejected", 126, 0x07, false},
      {"LED table rejected", 126, 0x1B, false},
      {"information rejected", 126, 0x03, false},
  };
  for (const Case& c : cases) {
    keyboard_->SetKeyCount(c.keyCount);
    Open(1);
    if (c.failing != 0) keyboard_->InjectFault({sim::SimFault::StatusFF, c.failing, 1});
    keyboard_->ClearRequests();
    testsupport::TraceCapture trace;
    const auto tables = ReadKeyboardDeviceTables(transport_);
    EXPECT_EQ(tables.has_value(), c.read) << c.name;
    EXPECT_EQ(Commands().back(), 0x02) << c.name;
    EXPECT_FALSE(keyboard_->InSession()) << c.name;
    if (!c.read) {
      EXPECT_FALSE(trace.records().empty()) << c.name;
    }
  }
  transport_.CloseInterfaces();
  keyboard_->ClearRequests();
  EXPECT_FALSE(ReadKeyboardDeviceTables(transport_).has_value());
  EXPECT_TRUE(keyboard_->Requests().empty());
}

}  // namespace
