#include <gtest/gtest.h>

#include <vector>

#include "device/light/LightEngine.h"
#include "tests/device/light/LightTestSupport.h"
#include "tests/support/FakeClockScope.h"

namespace {

using lighttest::EngineFixture;

LightListEntry Record(uint8_t kind, uint8_t speed = 0, uint8_t multi = 0) {
  LightListEntry record;
  record.LEDREGMode = kind;
  record.LEDBrightness = 4;
  record.LEDSpeed = speed;
  record.LEDMultiColor = multi;
  record.red = 1;
  record.green = 2;
  record.blue = 3;
  record.present = 1;
  return record;
}

constexpr uint32_t kModeColour = 0x80102030u;

struct KeyFixture : EngineFixture {
  explicit KeyFixture(size_t leds = 8) : EngineFixture(LightKind::Keyboard, leds) {
    for (size_t i = 0; i < leds; ++i) frame.Set(i, kModeColour);
  }
  testsupport::FakeClockScope clock;
};

TEST(KeyEffectsTest, EachKindOverwritesOnlyItsLedsAndNullRecordsKeepTheModeColour) {
  KeyFixture f(4);
  std::vector<LightListEntry> records = {Record(1), LightListEntry{}, Record(4), Record(7),
                                         Record(1), Record(1)};  // two records past the LEDs
  f.engine.SetKeyEffects(records);
  f.engine.ComposeKeyEffects();
  EXPECT_TRUE(lighttest::Same(f.Led(0), LedColor{1, 2, 3, 255}));
  EXPECT_EQ(f.frame.Get(1), kModeColour);  // absent: untouched
  EXPECT_EQ(f.frame.Get(2), 0u);           // off
  EXPECT_EQ(f.frame.Get(3), kModeColour);  // unknown kind
}

TEST(KeyEffectsTest, BreathingStepsBySpeedPlusFour) {
  KeyFixture f;
  f.engine.SetKeyEffects({Record(0, 0), Record(0, 4), Record(0, 9)});  // 9 reads as 4
  for (int i = 0; i < 3; ++i) f.engine.ComposeKeyEffects();
  EXPECT_EQ(f.Led(0).level, BreathCurve[12] * 255 >> 8);
  EXPECT_EQ(f.Led(1).level, BreathCurve[24] * 255 >> 8);
  EXPECT_EQ(f.Led(2).level, BreathCurve[24] * 255 >> 8);
  EXPECT_EQ(f.Led(0).red, 1);
}

TEST(KeyEffectsTest, ColourCycleAdvancesEveryPeriod) {
  KeyFixture f;
  f.engine.SetKeyEffects({Record(3, 2)});  // KeyEffectTicks[2][2] = 4 passes
  std::vector<int> greens;
  for (int i = 0; i < 8; ++i) {
    f.engine.ComposeKeyEffects();
    greens.push_back(f.Led(0).green);
  }
  const int g0 = ColorWheel[0].green, g1 = ColorWheel[1].green, g2 = ColorWheel[2].green;
  EXPECT_EQ(greens, (std::vector<int>{g0, g0, g0, g1, g1, g1, g1, g2}));
}

TEST(KeyEffectsTest, EveryRecordKeepsBlinkTimeButOnlyBlinkRecordsDraw) {
  KeyFixture f;
  f.engine.SetKeyEffects({Record(2, 4, /*multi=*/1), Record(1, 4), Record(2, 0)});
  f.engine.ComposeKeyEffects();  // first pass toggles on, colour 14
  EXPECT_EQ(f.Led(0).level, 255);
  EXPECT_EQ(f.Led(0).green, ColorWheel[14].green);
  EXPECT_TRUE(lighttest::Same(f.Led(2), LedColor{1, 2, 3, 255}));
  f.clock.Advance(200);
  f.engine.ComposeKeyEffects();
  EXPECT_EQ(f.frame.Get(0), 0u);                            // 200 ms: off
  EXPECT_TRUE(lighttest::Same(f.Led(1), LedColor{1, 2, 3, 255}));  // fixed, not blinking
  EXPECT_EQ(f.Led(2).level, 255);                           // 1600 ms period still on
  f.clock.Advance(200);
  f.engine.ComposeKeyEffects();
  EXPECT_EQ(f.Led(0).green, ColorWheel[42].green);  // each toggle moves the colour by 14
}

TEST(KeyEffectsTest, ReplacingRecordsStartsTheEffectsOver) {
  KeyFixture f;
  f.engine.SetKeyEffects({Record(0, 4)});
  for (int i = 0; i < 5; ++i) f.engine.ComposeKeyEffects();
  f.engine.SetKeyEffects({Record(0, 4)});
  f.engine.ComposeKeyEffects();
  EXPECT_EQ(f.Led(0).level, BreathCurve[8] * 255 >> 8);
}

}  // namespace
