// Encoding the key panel's inputs into an assignment and decoding it back:
// the byte edges, the clamps, the defaults and the selections no table holds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "device/keys/KeyGroup.h"
#include "panels/keyset/DecodeAssignment.h"
#include "panels/keyset/EncodeKeySetting.h"

namespace {

KeyCodeEntry Entry(uint8_t group, uint8_t value, uint16_t code, uint16_t key = 0) {
  return {key, group, value, code};
}

std::string Bytes(const KeyCodeEntry& e) {
  char text[32];
  std::snprintf(text, sizeof text, "%02X %02X %02X", e.group, e.value, e.code & 0xFF);
  return text;
}

const KeyCodeEntry kDefault = Entry(0x20, 0, 0x04, 7);  // the key's own A
const KeyCodeEntry kCurrent = Entry(0x40, 0x02, 0x1200, 7);

struct EncodeCase {
  const char* name;
  int type;
  std::function<void(KeySettingInputs&)> set;
  KeyCodeEntry expected;
  // What the clamped inputs show afterwards; checked when given.
  std::function<bool(const KeySettingInputs&)> shown = nullptr;
};

TEST(KeySettingCodecTest, EncodesEveryTypeWithItsEdgesAndClamps) {
  const EncodeCase cases[] = {
      {"default type copies the default", 0, [](KeySettingInputs&) {}, kDefault},
      {"type outside 1-11 copies the default", 12, [](KeySettingInputs&) {}, kDefault},
      {"mouse key row", 1, [](KeySettingInputs& i) { i.mouseKey = 2; }, Entry(0x10, 0x02, 0x1200)},
      {"no mouse key selected leaves current", 1, [](KeySettingInputs& i) { i.mouseKey = -1; },
       kCurrent},
      {"mouse key past the table leaves current", 1, [](KeySettingInputs& i) { i.mouseKey = 5; },
       kCurrent},
      {"swing 5 right", 2,
       [](KeySettingInputs& i) { i.swingDirection = 1, i.swingCount = 5, i.swingDelay = 2, i.swingSpeed = 3; },
       Entry(0x11, 0x23, 0x1285)},
      {"swing 200 left clamps to 127", 2,
       [](KeySettingInputs& i) { i.swingDirection = 0, i.swingCount = 200; }, Entry(0x11, 0, 0x127F),
       [](const KeySettingInputs& i) { return i.swingCount == 127; }},
      {"delay 16 and speed 99 clamp to 15", 2,
       [](KeySettingInputs& i) { i.swingDirection = 0, i.swingDelay = 16, i.swingSpeed = 99; },
       Entry(0x11, 0xFF, 0x1200),
       [](const KeySettingInputs& i) { return i.swingDelay == 15 && i.swingSpeed == 15; }},
      {"wheel 5 down", 3, [](KeySettingInputs& i) { i.wheelDirection = 1, i.wheelCount = 5; },
       Entry(0x12, 0, 0x12FB)},
      {"wheel 0 down", 3, [](KeySettingInputs& i) { i.wheelDirection = 1, i.wheelCount = 0; },
       Entry(0x12, 0, 0x1280)},
      {"wheel 200 down clamps to 128", 3,
       [](KeySettingInputs& i) { i.wheelDirection = 1, i.wheelCount = 200; }, Entry(0x12, 0, 0x1280),
       [](const KeySettingInputs& i) { return i.wheelCount == 128; }},
      {"wheel 200 up clamps to 127", 3,
       [](KeySettingInputs& i) { i.wheelDirection = 0, i.wheelCount = 200; }, Entry(0x12, 0, 0x127F)},
      {"dpi row", 4, [](KeySettingInputs& i) { i.dpi = 2; }, Entry(0x13, 3, 0x1200)},
      {"fire interval 3 becomes 10", 5,
       [](KeySettingInputs& i) { i.fireInterval = 3, i.fireCount = 2; }, Entry(0x14, 10, 0x1202),
       [](const KeySettingInputs& i) { return i.fireInterval == 10; }},
      {"fire interval 256 becomes 255", 5,
       [](KeySettingInputs& i) { i.fireInterval = 256, i.fireCount = 300; }, Entry(0x14, 255, 0x12FF),
       [](const KeySettingInputs& i) { return i.fireInterval == 255 && i.fireCount == 255; }},
      {"keyboard key Alt keeps the code", 6,
       [](KeySettingInputs& i) { i.modifier = 3, i.keyTextEmpty = false; }, Entry(0x20, 0x04, 0x1200)},
      {"keyboard key with an empty text clears the code", 6,
       [](KeySettingInputs& i) { i.modifier = 4, i.keyTextEmpty = true; }, Entry(0x20, 0x08, 0x1200)},
      {"keyboard key without an option", 6,
       [](KeySettingInputs& i) { i.modifier = -1, i.keyTextEmpty = false; }, Entry(0x20, 0, 0x1200)},
      {"media row", 7, [](KeySettingInputs& i) { i.media = 8; }, Entry(0x30, 0x23, 0x1202)},
      {"system row", 8, [](KeySettingInputs& i) { i.system = 1; }, Entry(0x40, 0x02, 0x1200)},
      {"macro once", 9,
       [](KeySettingInputs& i) { i.macro = 1, i.macroCount = 2, i.repeatMode = 2; },
       Entry(0x70, 1, 0x1202)},
      {"macro repeated", 9,
       [](KeySettingInputs& i) { i.macro = 0, i.macroCount = 1, i.repeatMode = 4, i.repeatCount = 7; },
       Entry(0x71, 0, 0x1207)},
      {"no macro selected leaves current", 9,
       [](KeySettingInputs& i) { i.macro = -1, i.macroCount = 2; }, kCurrent},
      {"macro index = count leaves current", 9,
       [](KeySettingInputs& i) { i.macro = 2, i.macroCount = 2; }, kCurrent},
      {"gun", 10, [](KeySettingInputs& i) { i.gun = 3; }, Entry(0x72, 3, 0x1200)},
      {"no gun leaves current", 10, [](KeySettingInputs& i) { i.gun = -1; }, kCurrent},
      {"shortcut row", 11, [](KeySettingInputs& i) { i.shortcut = 8; }, Entry(0x20, 0x10, 0x1204)},
      {"shortcut past the table leaves current", 11, [](KeySettingInputs& i) { i.shortcut = 11; },
       kCurrent},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeySettingInputs inputs;
    c.set(inputs);
    const KeyCodeEntry got = EncodeKeySetting(c.type, inputs, kCurrent, kDefault);
    EXPECT_EQ(Bytes(got), Bytes(c.expected));
    EXPECT_EQ(got.key, 7);
    if (c.type != 0 && c.type != 12) {
      EXPECT_EQ(got.code & 0xFF00, 0x1200) << "high byte kept";
    }
    if (c.shown) {
      EXPECT_TRUE(c.shown(inputs));
    }
  }
}

struct DecodeCase {
  const char* name;
  KeyCodeEntry entry;
  int type;
  std::function<bool(const DecodedAssignment&)> check = nullptr;
};

TEST(KeySettingCodecTest, DecodesEveryGroupAndSelectsNothingForUnknownRows) {
  const DecodeCase cases[] = {
      {"default wins over a keyboard key", Entry(0x20, 0, 0x04), 0},
      {"group 0", Entry(0, 0, 0), 0},
      {"mouse right", Entry(0x10, 0x02, 0), 1, [](auto& d) { return d.inputs.mouseKey == 2; }},
      {"mouse bit no row selects none", Entry(0x10, 0x20, 0), 1,
       [](auto& d) { return d.inputs.mouseKey == -1; }},
      {"wheel 0xFB is 5 down", Entry(0x12, 0x23, 0xFB), 3,
       [](auto& d) {
         return d.inputs.wheelCount == 5 && d.inputs.wheelDirection == 1 && d.inputs.wheelDelay == 2 &&
                d.inputs.wheelSpeed == 3;
       }},
      {"wheel 0x80 is 128 down", Entry(0x12, 0, 0x80), 3,
       [](auto& d) { return d.inputs.wheelCount == 128 && d.inputs.wheelDirection == 1; }},
      {"swing 0x85 is 5 right", Entry(0x11, 0, 0x85), 2,
       [](auto& d) { return d.inputs.swingCount == 5 && d.inputs.swingDirection == 1; }},
      {"dpi no row", Entry(0x13, 9, 0), 4, [](auto& d) { return d.inputs.dpi == -1; }},
      {"fire", Entry(0x14, 50, 2), 5,
       [](auto& d) { return d.inputs.fireInterval == 50 && d.inputs.fireCount == 2; }},
      {"Ctrl+Shift B shows option none and its key", Entry(0x20, 0x03, 0x05), 6,
       [](auto& d) {
         return d.inputs.modifier == 0 && d.keyTextId && std::strcmp(d.keyTextId, "keyboard_key_B") == 0;
       }},
      {"right Alt alone: option Alt, empty text", Entry(0x20, 0x40, 0), 6,
       [](auto& d) { return d.inputs.modifier == 3 && d.keyTextId == nullptr; }},
      {"Shift alone leaves no key text", Entry(0x20, 0x02, 0), 6,
       [](auto& d) { return d.inputs.modifier == 2 && d.keyTextId == nullptr; }},
      {"right Win + A", Entry(0x20, 0x80, 0x04), 6,
       [](auto& d) { return d.inputs.modifier == 4 && d.keyTextId != nullptr; }},
      {"several bits above 128 show option none with the key", Entry(0x20, 0x81, 0x04), 6,
       [](auto& d) {
         return d.inputs.modifier == 0 && d.keyTextId &&
                std::strcmp(d.keyTextId, "keyboard_key_A") == 0;
       }},
      {"plain key without a row clears the current entry", Entry(0x20, 0, 0xF0), 6,
       [](auto& d) {
         return d.inputs.modifier == -1 && d.keyTextId == nullptr && d.replaceCurrent &&
                d.replaceCurrent->group == 0x20 && d.replaceCurrent->code == 0;
       }},
      {"value 0x10 is a Ctrl shortcut", Entry(0x20, 0x10, 0x04), 11,
       [](auto& d) { return d.inputs.shortcut == 8; }},
      {"0xB0 is a shortcut without an item", Entry(0xB0, 1, 2), 11,
       [](auto& d) { return d.inputs.shortcut == -1; }},
      {"media", Entry(0x30, 0x83, 0x01), 7, [](auto& d) { return d.inputs.media == 0; }},
      {"media no row", Entry(0x30, 0x01, 0x09), 7, [](auto& d) { return d.inputs.media == -1; }},
      {"system", Entry(0x40, 0x04, 0), 8, [](auto& d) { return d.inputs.system == 2; }},
      {"macro below the count", Entry(0x70, 1, 3), 9,
       [](auto& d) {
         return d.inputs.macro == 1 && d.inputs.repeatMode == 3 && !d.showRepeatCount &&
                !d.setsRepeatCount;
       }},
      {"macro index = count is none", Entry(0x70, 2, 0), 9,
       [](auto& d) { return d.inputs.macro == -1 && d.inputs.repeatMode == -1 && !d.showRepeatCount; }},
      {"repeat mode above 4 selects none", Entry(0x70, 0, 9), 9,
       [](auto& d) { return d.inputs.macro == 0 && d.inputs.repeatMode == -1; }},
      {"repeated macro", Entry(0x71, 0, 9), 9,
       [](auto& d) {
         return d.inputs.macro == 0 && d.inputs.repeatMode == 4 && d.inputs.repeatCount == 9 &&
                d.showRepeatCount;
       }},
      {"repeated macro past the list hides the count", Entry(0x71, 5, 9), 9,
       [](auto& d) { return d.inputs.macro == -1 && !d.showRepeatCount; }},
      {"gun", Entry(0x72, 2, 0), 10, [](auto& d) { return d.inputs.gun == 2; }},
      {"FN has no type", Entry(0xA0, 0x01, 0), -1},
      {"M1 has no type", Entry(0xD0, 0xA2, 1), -1},
      {"mouse move has no type", Entry(0x15, 0, 0), -1},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedAssignment d = DecodeAssignment(c.entry, kDefault, 2);
    EXPECT_EQ(d.type, c.type);
    if (c.check) {
      EXPECT_TRUE(c.check(d));
    }
  }
}

TEST(KeySettingCodecTest, DecodingAnEncodedSettingGivesItBackInRange) {
  const struct {
    const char* name;
    int type;
    std::function<void(KeySettingInputs&)> set;
  } cases[] = {
      {"mouse key", 1, [](KeySettingInputs& i) { i.mouseKey = 4; }},
      {"swing", 2,
       [](KeySettingInputs& i) { i.swingDirection = 1, i.swingCount = 127, i.swingDelay = 15, i.swingSpeed = 0; }},
      {"swing left 0", 2, [](KeySettingInputs& i) { i.swingDirection = 0, i.swingCount = 0; }},
      {"wheel down 1", 3, [](KeySettingInputs& i) { i.wheelDirection = 1, i.wheelCount = 1; }},
      {"wheel down 128", 3, [](KeySettingInputs& i) { i.wheelDirection = 1, i.wheelCount = 128; }},
      {"wheel up 127", 3,
       [](KeySettingInputs& i) { i.wheelDirection = 0, i.wheelCount = 127, i.wheelSpeed = 9; }},
      {"dpi", 4, [](KeySettingInputs& i) { i.dpi = 1; }},
      {"fire", 5, [](KeySettingInputs& i) { i.fireInterval = 10, i.fireCount = 255; }},
      {"media", 7, [](KeySettingInputs& i) { i.media = 17; }},
      {"system", 8, [](KeySettingInputs& i) { i.system = 0; }},
      {"macro", 9, [](KeySettingInputs& i) { i.macro = 1, i.repeatMode = 3; }},
      {"macro repeated", 9,
       [](KeySettingInputs& i) { i.macro = 0, i.repeatMode = 4, i.repeatCount = 200; }},
      {"gun", 10, [](KeySettingInputs& i) { i.gun = 0; }},
      {"shortcut", 11, [](KeySettingInputs& i) { i.shortcut = 10; }},
  };
  const KeyCodeEntry noDefault = Entry(0xA0, 0x01, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeySettingInputs inputs;
    inputs.macroCount = 2;
    c.set(inputs);
    const KeySettingInputs given = inputs;
    const KeyCodeEntry entry = EncodeKeySetting(c.type, inputs, Entry(0, 0, 0), noDefault);
    const DecodedAssignment d = DecodeAssignment(entry, noDefault, 2);
    EXPECT_EQ(d.type, c.type);
    KeySettingInputs back = given;  // the decoded page's inputs over the given ones
    const KeySettingInputs& got = d.inputs;
    switch (c.type) {
      case 1: back.mouseKey = got.mouseKey; break;
      case 2:
        back.swingDirection = got.swingDirection, back.swingCount = got.swingCount,
        back.swingDelay = got.swingDelay, back.swingSpeed = got.swingSpeed;
        break;
      case 3:
        back.wheelDirection = got.wheelDirection, back.wheelCount = got.wheelCount,
        back.wheelDelay = got.wheelDelay, back.wheelSpeed = got.wheelSpeed;
        break;
      case 4: back.dpi = got.dpi; break;
      case 5: back.fireInterval = got.fireInterval, back.fireCount = got.fireCount; break;
      case 7: back.media = got.media; break;
      case 8: back.system = got.system; break;
      case 9:
        back.macro = got.macro, back.repeatMode = got.repeatMode;
        if (d.setsRepeatCount) back.repeatCount = got.repeatCount;
        break;
      case 10: back.gun = got.gun; break;
      case 11: back.shortcut = got.shortcut; break;
    }
    EXPECT_EQ(back, given);
  }
}

TEST(KeySettingCodecTest, KeyboardKeyRoundTripsThroughOptionAndText) {
  // Alt + B: the usage comes from the current entry, as the key capture sets it.
  KeySettingInputs inputs;
  inputs.modifier = 3;
  inputs.keyTextEmpty = false;
  const KeyCodeEntry entry = EncodeKeySetting(6, inputs, Entry(0x20, 0, 0x05), kDefault);
  EXPECT_EQ(Bytes(entry), "20 04 05");
  const DecodedAssignment d = DecodeAssignment(entry, kDefault, 0);
  EXPECT_EQ(d.inputs.modifier, 3);
  ASSERT_NE(d.keyTextId, nullptr);
  EXPECT_STREQ(d.keyTextId, "keyboard_key_B");
}

}  // namespace
