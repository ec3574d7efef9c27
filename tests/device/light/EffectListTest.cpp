#include <gtest/gtest.h>

#include <vector>

#include "device/light/LightEngine.h"
#include "tests/device/light/LightTestSupport.h"
#include "tests/support/FakeClockScope.h"

namespace {

using lighttest::EngineFixture;
using lighttest::Info;

LightEffectStep Step(uint8_t kind, uint8_t speed, int32_t timeMs, uint8_t multi = 0,
                     uint8_t direction = 0) {
  LightEffectStep step;
  step.LEDREGMode = kind;
  step.LEDBrightness = 4;
  step.LEDSpeed = speed;
  step.LEDDirection = direction;
  step.LEDMultiColor = multi;
  step.red = 200;
  step.green = 100;
  step.blue = 50;
  step.Time = timeMs;
  return step;
}

struct PlayerFixture : EngineFixture {
  PlayerFixture() : EngineFixture(LightKind::MousePad, 15) { SetInfo(Info(5, 4, 0)); }
  void Pass() {
    engine.RunEffectList();
    clock.Advance(16);
  }
  testsupport::FakeClockScope clock;
};

TEST(EffectList, EmptyListTurnsEveryLedOff) {
  PlayerFixture f;
  for (size_t i = 0; i < 15; ++i) f.frame.Set(i, 0xFF112233u);
  f.Pass();
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(f.frame.Get(i), 0u) << i;
}

TEST(EffectList, StepTimesZeroNegativeAndSingleStep) {
  struct Case {
    const char* name;
    std::vector<int32_t> times;
    std::vector<int> indexes;  // step index after each pass
  } cases[] = {
      {"Time 0 moves on at every pass", {0, 0, 0}, {1, 2, 0, 1}},
      {"negative Time holds its step", {-1, 0}, {0, 0, 0, 0}},
      {"one step plays for ever", {0}, {0, 0, 0}},
      {"100 ms step", {100, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFixture f;
    std::vector<LightEffectStep> steps;
    for (int32_t t : c.times) steps.push_back(Step(1, 4, t));
    f.engine.SetEffectList(steps);
    f.engine.RunEffectList();  // the first call starts the step clock
    std::vector<int> seen;
    for (size_t i = 0; i < c.indexes.size(); ++i) {
      f.clock.Advance(16);
      f.engine.RunEffectList();
      seen.push_back(f.engine.effectListPlayer().CurrentStepIndex());
    }
    EXPECT_EQ(seen, c.indexes);
  }
}

TEST(EffectList, FixedColourAndWheelStepsFollowTheirTickRows) {
  PlayerFixture f;
  f.engine.SetEffectList({Step(1, 2, -1)});  // fixed colour every PadHeadsetModeTicks[3][2] = 4 passes
  for (int i = 0; i < 3; ++i) f.Pass();
  EXPECT_EQ(f.frame.Get(0), 0u);
  f.Pass();
  EXPECT_TRUE(lighttest::Same(f.Led(0), LedColor{200, 100, 50, 255}));

  f.engine.SetEffectList({Step(5, 0, -1)});  // colour wheel: KeyboardModeTicks[1][0] = 8 on every kind
  for (int i = 0; i < 7; ++i) f.Pass();
  EXPECT_EQ(f.Led(0).blue, 50);  // unchanged yet
  f.Pass();
  EXPECT_EQ(f.Led(0).blue, 0);
}

// One playback phase serves every step kind; a breathing step after a long
// wave starts its curve over instead of reading past it.
TEST(EffectList, BreathingAfterAWaveStartsItsCurveOver) {
  PlayerFixture f;
  f.engine.SetEffectList({Step(4, 4, -1)});
  for (int i = 0; i < 150; ++i) f.Pass();
  f.engine.SetEffectList({Step(0, 4, -1)});
  f.Pass();
  EXPECT_EQ(f.Led(0).level, BreathCurve[1] * 255 >> 8);
  f.Pass();
  EXPECT_EQ(f.Led(0).level, BreathCurve[2] * 255 >> 8);
}

TEST(EffectList, WaveStepSpreadsTheCurveOverTheLeds) {
  PlayerFixture f;
  f.engine.SetEffectList({Step(4, 4, -1)});
  f.Pass();  // phase 1: start index 2, first LED at 14
  EXPECT_EQ(f.Led(0).level, WaveCurve[14] * 255 >> 8);
  EXPECT_EQ(f.Led(1).level, WaveCurve[26] * 255 >> 8);
  EXPECT_EQ(f.Led(0).red, 200);

  f.engine.SetEffectList({Step(4, 4, -1, /*multi=*/1, /*direction=*/1)});
  f.Pass();  // phase 2: start index 190
  EXPECT_EQ(f.Led(0).blue, ColorWheel[190].blue);
  EXPECT_EQ(f.Led(1).green, ColorWheel[10].green);
}

TEST(EffectList, BlinkStepUsesTheDeviceSpeedAndColourFromThePhase) {
  PlayerFixture f;  // device speed 0: 1600 ms
  f.engine.SetEffectList({Step(2, 4, -1, /*multi=*/1)});
  f.engine.RunEffectList();  // first toggle: the last toggle is 0
  EXPECT_EQ(f.Led(0).level, 255);
  EXPECT_EQ(f.Led(0).green, ColorWheel[1 + 14].green);
  f.clock.Advance(1599);
  f.engine.RunEffectList();
  EXPECT_EQ(f.Led(0).level, 255);
  f.clock.Advance(1);
  f.engine.RunEffectList();
  EXPECT_EQ(f.frame.Get(0), 0u);
}

}  // namespace
