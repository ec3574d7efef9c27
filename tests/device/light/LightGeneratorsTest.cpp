#include <gtest/gtest.h>

#include <vector>

#include "device/light/LightEngine.h"
#include "tests/device/light/LightTestSupport.h"
#include "tests/support/FakeClockScope.h"

namespace {

using lighttest::EngineFixture;
using lighttest::Info;

TEST(BaseGenerators, BreathingColourIndexRunsTo192AndShowsEntry0There) {
  EngineFixture f;
  f.SetInfo(Info(2, 4, 0, /*multi=*/1));
  std::vector<int> indexes;
  for (int breath = 0; breath < 14; ++breath) {
    for (int step = 0; step < 128; ++step) f.engine.StepBreathing();
    indexes.push_back(f.engine.work().effectColorIndex);
    if (f.engine.work().effectColorIndex == 192) {
      EXPECT_EQ(f.Led(0).red, ColorWheel[0].red);
      EXPECT_EQ(f.Led(0).green, ColorWheel[0].green);
    }
  }
  EXPECT_EQ(indexes, (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 0, 16}));
}

TEST(BaseGenerators, BreathingLevelFollowsCurveAndBrightness) {
  EngineFixture f;
  f.SetInfo(Info(2, 2, 0));  // brightness 135, forward
  for (int i = 0; i < 63; ++i) f.engine.StepBreathing();
  EXPECT_EQ(f.engine.work().effectPhase, 63);
  EXPECT_EQ(f.Led(14).level, 255 * 135 >> 8);
  EXPECT_EQ(f.Led(14).red, 10);
  EXPECT_EQ(f.Led(14).blue, 30);
}

// Another mode may leave the colour index or phase anywhere; four-colour
// modes start over at colour 0 instead of reading past their table.
TEST(BaseGenerators, FourColourModesReadIndexFourOrMoreAsZero) {
  EngineFixture f;
  f.SetInfo(Info(7, 4, 4));
  f.engine.work().effectColorIndex = 176;  // as breathing leaves it
  f.engine.work().effectPhase = 5;
  f.engine.StepBreathingFourColors();
  EXPECT_EQ(f.Led(0).red, FourColors[0].red);
  EXPECT_EQ(f.Led(0).blue, FourColors[0].blue);

  testsupport::FakeClockScope clock;
  f.engine.work().effectPhase = 48;  // as blink leaves it
  f.engine.work().lastToggleTick = platform::GetTickCount();
  f.engine.work().blinkOn = 1;
  f.engine.StepBlinkFourColors();
  EXPECT_EQ(f.engine.work().effectPhase, 0);
  EXPECT_EQ(f.Led(0).green, FourColors[0].green);
}

TEST(BaseGenerators, BlinkTogglesAtItsHalfPeriodAndMovesTheWheelBy16) {
  struct Case {
    uint8_t speed;
    uint32_t periodMs;
  } cases[] = {{0, 1600}, {4, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.speed));
    testsupport::FakeClockScope clock;
    EngineFixture f;
    f.SetInfo(Info(4, 4, c.speed, 1));
    f.engine.work().lastToggleTick = platform::GetTickCount();
    f.engine.StepBlink();
    EXPECT_EQ(f.engine.work().blinkOn, 0);
    EXPECT_EQ(f.Led(3).level, 0);
    clock.Advance(c.periodMs - 1);
    f.engine.StepBlink();
    EXPECT_EQ(f.engine.work().blinkOn, 0);
    clock.Advance(1);
    f.engine.StepBlink();
    EXPECT_EQ(f.engine.work().blinkOn, 1);
    EXPECT_EQ(f.engine.work().effectPhase, 16);
    EXPECT_EQ(f.Led(3).level, 255);
    EXPECT_EQ(f.Led(3).green, ColorWheel[16].green);
    clock.Advance(c.periodMs);
    f.engine.StepBlink();
    EXPECT_EQ(f.engine.work().blinkOn, 0);
    EXPECT_EQ(f.engine.work().effectPhase, 32);
  }
}

TEST(BaseGenerators, StaticWheelAndOff) {
  EngineFixture f;
  f.SetInfo(Info(3, 1, 0, 0, 200, 100, 50, /*fx=*/0));
  f.engine.StepStaticColor();
  EXPECT_TRUE(lighttest::Same(f.Led(7), LedColor{200, 100, 50, 80}));
  f.engine.StepColorWheel();  // backward from 0: entry 191
  EXPECT_EQ(f.engine.work().effectPhase, 191);
  EXPECT_EQ(f.Led(7).red, 255);
  EXPECT_EQ(f.Led(7).blue, 0);
  f.engine.StepAllOff();
  EXPECT_EQ(f.engine.GetLedColor(7), 0u);
}

TEST(BaseGenerators, BrightnessAndSpeedAboveFourReadAsFour) {
  EngineFixture f;
  f.SetInfo(Info(3, 9, 200));
  f.engine.StepStaticColor();
  EXPECT_EQ(f.Led(0).level, 255);
  EXPECT_EQ(f.engine.GetLightInfo().Light, 9);  // the record itself is kept
}

TEST(LedColors, SetAndGetPackRedLowestAndIgnoreOutOfRange) {
  EngineFixture f;
  f.engine.SetLedColor(2, 0x44332211u);
  EXPECT_TRUE(lighttest::Same(f.Led(2), LedColor{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(f.engine.GetLedColor(2), 0x44332211u);
  for (int32_t index : {-1, 15, 1000}) {
    f.engine.SetLedColor(index, 0xFFFFFFFFu);
    EXPECT_EQ(f.engine.GetLedColor(index), 0u) << index;
  }
}

TEST(WorkState, DecayLaddersByVariant) {
  struct Case {
    uint8_t variant;
    std::vector<int> firstSteps;
  } cases[] = {
      {0, {215, 175, 135, 95, 65, 35, 20, 12, 11, 10}},
      {29, {210, 165, 120, 85, 60, 50, 40, 30, 25, 20}},
      {10, {215, 175, 135, 95, 65, 35, 25, 17, 9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.variant));
    EngineFixture f;
    f.engine.work().ledLevels[4] = 255;
    std::vector<int> seen;
    for (size_t i = 0; i < c.firstSteps.size(); ++i) {
      f.engine.DecayBarLevel(4, c.variant);
      seen.push_back(f.engine.work().ledLevels[4]);
    }
    EXPECT_EQ(seen, c.firstSteps);
  }
}

TEST(WorkState, DecayFrom255InVariant0TakesTwentyCallsAndStaysAtZero) {
  EngineFixture f;
  f.engine.work().ledLevels[0] = 255;
  int calls = 0;
  while (f.engine.work().ledLevels[0] != 0) {
    f.engine.DecayBarLevel(0, 0);
    ++calls;
  }
  EXPECT_EQ(calls, 20);
  f.engine.DecayBarLevel(0, 0);
  EXPECT_EQ(f.engine.work().ledLevels[0], 0);
  f.engine.DecayBarLevel(250, 0);  // past the arrays: ignored
}

TEST(WorkState, RaiseBarColumnsBaseAndPadOverride) {
  for (LightKind kind : {LightKind::Keyboard, LightKind::MousePad}) {
    EngineFixture f(kind, 15);
    f.engine.work().barColumns.fill(1);
    f.engine.RaiseBarColumns();
    const size_t lit = kind == LightKind::Keyboard ? 9 : 15;
    for (size_t i = 0; i < 23; ++i) {
      EXPECT_EQ(f.engine.work().ledLevels[i], i < lit ? 255 : 0) << int(kind) << " " << i;
    }
  }
}

TEST(WorkState, RotateBarsAndPrefix) {
  EngineFixture f;
  auto& bars = f.engine.work().barColumns;
  for (size_t i = 0; i < bars.size(); ++i) bars[i] = static_cast<uint8_t>(i);
  f.engine.RotateBars(true);
  EXPECT_EQ(bars[0], 22);
  EXPECT_EQ(bars[1], 0);
  f.engine.RotateBars(false);
  EXPECT_EQ(bars[0], 0);
  EXPECT_EQ(bars[22], 22);
  f.engine.RotateBarPrefix(3, false);
  EXPECT_EQ(bars[0], 1);
  EXPECT_EQ(bars[2], 0);
  EXPECT_EQ(bars[3], 3);
  f.engine.RotateBarPrefix(200, true);  // taken as all 23 cells
  EXPECT_EQ(bars[0], 22);
  f.engine.ClearLedArrays();
  EXPECT_EQ(bars[0], 0);
}

}  // namespace
