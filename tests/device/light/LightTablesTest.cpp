#include <gtest/gtest.h>

#include "device/light/LightModeTable.h"
#include "device/light/LightRangeGuard.h"
#include "device/light/LightTables.h"
#include "device/light/StepPhase.h"
#include "tests/support/TraceCapture.h"

namespace {

TEST(LightTables, ColorWheelSegmentsAndRepeat) {
  struct Case {
    size_t entry;
    WheelColor color;
  } cases[] = {
      {0, {255, 1, 0}},    {31, {255, 255, 0}}, {32, {248, 255, 0}}, {64, {0, 255, 1}},
      {96, {0, 248, 255}}, {128, {1, 0, 255}},  {160, {255, 0, 248}}, {174, {255, 0, 85}},
      {191, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(ColorWheel[c.entry].red, c.color.red);
    EXPECT_EQ(ColorWheel[c.entry].green, c.color.green);
    EXPECT_EQ(ColorWheel[c.entry].blue, c.color.blue);
  }
  for (size_t k = 0; k < 64; ++k) {
    EXPECT_EQ(ColorWheel[k].red, ColorWheel[k + 192].red) << k;
    EXPECT_EQ(ColorWheel[k].green, ColorWheel[k + 192].green) << k;
    EXPECT_EQ(ColorWheel[k].blue, ColorWheel[k + 192].blue) << k;
  }
}

TEST(LightTables, CurvesAreMirroredAndFlareEndsAt88) {
  for (size_t i = 0; i < 64; ++i) EXPECT_EQ(BreathCurve[i], BreathCurve[127 - i]) << i;
  for (size_t i = 0; i < 48; ++i) EXPECT_EQ(WaveCurve[i], WaveCurve[95 - i]) << i;
  EXPECT_EQ(WaveCurve[0], 22);
  EXPECT_EQ(FlareCurve[24], 255);
  for (size_t i = 0; i < 88; ++i) EXPECT_GT(FlareCurve[i] + (i == 0), 0) << i;
  for (size_t i = 88; i < 192; ++i) EXPECT_EQ(FlareCurve[i], 0) << i;
}

TEST(LightTables, TickRowsThatDiffer) {
  const TickRow common = {8, 6, 4, 2, 1};
  EXPECT_EQ(PadHeadsetModeTicks[14], common);
  EXPECT_EQ(KeyEffectTicks[7], common);
  EXPECT_EQ(MouseModeTicks[4], common);
  EXPECT_EQ(MouseModeTicks[5], (TickRow{16, 12, 8, 4, 2}));
  EXPECT_EQ(KeyboardModeTicks[1], (TickRow{8, 5, 3, 1, 0}));
  EXPECT_EQ(KeyboardModeTicks[2], (TickRow{12, 8, 5, 0, 0}));
  for (size_t row = 16; row <= 19; ++row) EXPECT_EQ(KeyboardModeTicks[row], (TickRow{3, 3, 3, 3, 3}));
  EXPECT_EQ(KeyboardModeTicks[20], (TickRow{8, 5, 3, 1, 0}));
  EXPECT_EQ(BrightnessLevels, (std::array<uint8_t, 5>{0, 80, 135, 195, 255}));
}

TEST(StepPhaseTest, ForwardAndBackwardWraps) {
  struct Case {
    bool forward;
    uint8_t limit, value, step, expected;
  } cases[] = {
      {false, 96, 0, 3, 93},  {true, 96, 93, 3, 0},    {true, 128, 126, 1, 127},
      {true, 128, 127, 1, 0}, {false, 128, 0, 1, 127}, {false, 192, 191, 1, 190},
      {true, 192, 250, 1, 0},  // a phase left past the limit starts over
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepPhase(c.forward, c.limit, c.value, c.step), c.expected)
        << c.forward << " " << int(c.limit) << " " << int(c.value);
  }
}

TEST(LightModeTableTest, GeneratorsAndThresholdRows) {
  struct Case {
    LightKind kind;
    uint8_t mode, speed;
    LightGenerator generator;
    uint8_t threshold;
  } cases[] = {
      {LightKind::Mouse, 5, 0, LightGenerator::Flow, 16},
      {LightKind::Mouse, 7, 0, LightGenerator::BreathingFourColors, 8},
      {LightKind::Mouse, 9, 0, LightGenerator::EffectList, 0},
      {LightKind::Mouse, 11, 0, LightGenerator::EffectList, 0},
      {LightKind::Mouse, 10, 4, LightGenerator::AllOff, 1},
      {LightKind::MousePad, 5, 0, LightGenerator::EffectList, 0},
      {LightKind::Headset, 7, 2, LightGenerator::Flow, 4},
      {LightKind::Headset, 9, 2, LightGenerator::EffectList, 0},
      {LightKind::Keyboard, 0, 0, LightGenerator::EffectList, 0},
      {LightKind::Keyboard, 19, 0, LightGenerator::EffectList, 0},
      {LightKind::Keyboard, 31, 0, LightGenerator::EffectList, 0},
      {LightKind::Keyboard, 2, 0, LightGenerator::KeyboardMode, 12},
      {LightKind::Keyboard, 26, 0, LightGenerator::BreathingFourColors, 8},
      {LightKind::Keyboard, 27, 4, LightGenerator::BlinkFourColors, 0},
      {LightKind::Keyboard, 4, 0, LightGenerator::ColorWheel, 8},
      {LightKind::Keyboard, 23, 1, LightGenerator::Blink, 5},
      {LightKind::Keyboard, 28, 0, LightGenerator::AllOff, 8},
      {LightKind::Keyboard, 29, 4, LightGenerator::KeyboardMode, 2},
      {LightKind::Keyboard, 17, 4, LightGenerator::KeyboardMode, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " mode " << int(c.mode));
    const LightModeEntry entry = LookupLightMode(c.kind, c.mode);
    EXPECT_EQ(entry.generator, c.generator);
    if (entry.generator != LightGenerator::EffectList) {
      EXPECT_EQ(LightModeThreshold(c.kind, entry, c.speed), c.threshold);
    }
  }
}

TEST(LightRangeGuardTest, ValuesAboveFourReadAsFourWithOneTracePerSource) {
  testsupport::TraceCapture trace;
  LightRangeGuard guard;
  EXPECT_EQ(guard.Speed(3, LightValueSource::EffectStep), 3);
  EXPECT_EQ(guard.Speed(9, LightValueSource::EffectStep), 4);
  EXPECT_EQ(guard.Brightness(200, LightValueSource::EffectStep), 4);
  EXPECT_EQ(guard.Speed(5, LightValueSource::KeyRecord), 4);
  EXPECT_EQ(trace.Count("out of range"), 2u);
}

}  // namespace
