#include "device/keyboard/KeyColourBuffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/keyboard/KeyboardDeviceTables.h"
#include "tests/device/keyboard/SimKeyboardFixture.h"
#include "tests/support/TraceCapture.h"

namespace {

using testsupport::SimKeyboardLinkTest;

class KeyColourTransferTest : public testsupport::SimKeyboardFixture {};

// LED number = key index, but Enter on 106 and backslash on 107.
KeyLedMap DeviceLeds() {
  KeyLedMap leds(170, kNoLed);
  for (int key = 0; key < 126; ++key) leds[key] = key;
  leds[75] = 106;
  leds[106] = 75;
  leds[55] = 107;
  leds[107] = 55;
  return leds;
}

TEST(KeyColourBuffer, EnterAndBackslashTradeSlotsInEveryBuilder) {
  std::vector<CustomKeyColour> colours(170);
  colours[75] = {255, 1, 2, 255};
  colours[55] = {9, 8, 7, 255};
  colours[106] = {5, 5, 5, 255};
  for (ColourScale scale : {ColourScale::Plain, ColourScale::ByAlpha}) {
    const KeyColourBuffer buffer = BuildKeyColourBuffer(colours, DeviceLeds(), scale);
    const uint8_t enterRed = scale == ColourScale::Plain ? 255 : 254;
    EXPECT_EQ(buffer[321], enterRed);
    EXPECT_EQ(buffer[322], scale == ColourScale::Plain ? 1 : 0);
    EXPECT_EQ(buffer[318], scale == ColourScale::Plain ? 9 : 8);
    EXPECT_EQ(buffer[3 * 75], scale == ColourScale::Plain ? 5 : 4);  // key 106 on LED 75
  }
}

TEST(KeyColourBuffer, AlphaScalesAndUnmappedKeysAreLeftOut) {
  std::vector<CustomKeyColour> colours(170, CustomKeyColour{255, 255, 255, 128});
  KeyLedMap leds = DeviceLeds();
  leds[0] = 200;  // no slot
  const KeyColourBuffer buffer = BuildKeyColourBuffer(colours, leds, ColourScale::ByAlpha);
  EXPECT_EQ(buffer[3 * 1], 127);
  EXPECT_EQ(buffer[0], 0);                  // key 0 left out; nothing else on LED 0
  EXPECT_EQ(buffer[3 * 130], 0);            // key 130 has no LED
  EXPECT_EQ(KeyColourSlot(170, leds), -1);  // beyond the map
}

TEST_P(SimKeyboardLinkTest, ReadWriteReadKeepsEachKeysColour) {
  const auto tables = ReadKeyboardDeviceTables(transport_);
  ASSERT_TRUE(tables.has_value());
  // The device's own page 3: each LED slot holds its number in red.
  std::vector<uint8_t> page(378);
  for (int led = 0; led < 126; ++led) page[3 * led] = static_cast<uint8_t>(led);
  keyboard_->SetColourMemory(3 * 512, page);

  std::vector<CustomKeyColour> colours(170);
  KeyColourBuffer buffer{};
  ASSERT_EQ(ReadKeyColourBuffer(transport_, buffer, 126, 3), HID_OK);
  TakeKeyColourBuffer(buffer, tables->leds, colours);
  const auto first = colours;
  EXPECT_EQ(first[75].red, 107);
  EXPECT_EQ(first[55].red, 106);

  ASSERT_EQ(
      WriteKeyColourBuffer(transport_,
                           BuildKeyColourBuffer(colours, tables->leds, ColourScale::Plain), 126, 3),
      HID_OK);
  const std::vector<uint8_t> written = keyboard_->ColourMemory(3 * 512, 378);
  EXPECT_EQ(written[3 * 106], 106);
  EXPECT_EQ(written[3 * 107], 107);
  ASSERT_EQ(ReadKeyColourBuffer(transport_, buffer, 126, 3), HID_OK);
  TakeKeyColourBuffer(buffer, tables->leds, colours);
  for (int key = 0; key < 170; ++key) EXPECT_EQ(colours[key].red, first[key].red) << key;
}

TEST_F(KeyColourTransferTest, TransfersOutsideTheMemoryAreRefused) {
  Open(1);
  KeyColourBuffer buffer{};
  buffer.fill(0x5A);
  struct Case {
    const char* name;
    int keys, group;
    int result;
  } cases[] = {
      {"group 127 is the last page", 126, 127, HID_OK},
      {"group 128 would wrap onto group 0", 126, 128, 0},
      {"negative group", 126, -1, 0},
      {"more keys than a page holds", 171, 0, 0},
      {"255 keys", 255, 0, 0},
  };
  for (const Case& c : cases) {
    keyboard_->ClearRequests();
    testsupport::TraceCapture trace;
    EXPECT_EQ(WriteKeyColourBuffer(transport_, buffer, c.keys, c.group), c.result) << c.name;
    EXPECT_EQ(ReadKeyColourBuffer(transport_, buffer, c.keys, c.group), c.result) << c.name;
    EXPECT_EQ(keyboard_->Requests().empty(), c.result == 0) << c.name;
    EXPECT_EQ(trace.Contains("refused") || trace.Contains("no per-key"), c.result == 0) << c.name;
  }
  EXPECT_EQ(keyboard_->ColourMemory(0, 3), std::vector<uint8_t>(3, 0));
  EXPECT_EQ(keyboard_->ColourMemory(127 * 512, 1)[0], 0x5A);
}

}  // namespace
