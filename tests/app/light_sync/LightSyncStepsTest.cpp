#include <gtest/gtest.h>

#include <vector>

#include "app/light_sync/LightSyncSteps.h"
#include "app/light_sync/LightSyncTables.h"

namespace {

TEST(LightSyncTablesTest, ThresholdsBrightnessWheelAndCurveAsDescribed) {
  for (const SyncThresholdRow& row : SyncStepThresholds)
    EXPECT_EQ(row, (SyncThresholdRow{8, 6, 4, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ((std::vector<int>{SyncBrightness(0), SyncBrightness(1), SyncBrightness(2),
                              SyncBrightness(3), SyncBrightness(4)}),
            (std::vector<int>{0, 80, 135, 195, 255}));

  // The wheel from the two ramps, segment by segment.
  const uint8_t up[32] = {1,   3,   5,   7,   10,  14,  18,  22,  26,  32,  38,
                          44,  50,  57,  65,  73,  81,  89,  99,  109, 119, 129,
                          140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
  const uint8_t down[32] = {248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124,
                            114, 104, 94,  85,  77,  69,  61,  53,  47,  41,  35,
                            29,  24,  20,  16,  12,  8,   6,   4,   2,   0};
  for (int k = 0; k < 32; ++k) {
    const WheelColor expected[6] = {{255, up[k], 0},  {down[k], 255, 0}, {0, 255, up[k]},
                                    {0, down[k], 255}, {up[k], 0, 255},  {255, 0, down[k]}};
    for (int s = 0; s < 6; ++s) {
      const WheelColor& got = ColorWheel[32 * s + k];
      EXPECT_TRUE(got.red == expected[s].red && got.green == expected[s].green &&
                  got.blue == expected[s].blue)
          << "entry " << 32 * s + k;
    }
  }

  // The breathing curve: 0..10 by 1, then runs by 2..7, mirrored.
  std::vector<int> rise;
  for (int v = 0; v <= 10; ++v) rise.push_back(v);
  const struct { int from, to, step; } runs[] = {
      {12, 24, 2}, {27, 45, 3}, {49, 89, 4}, {94, 134, 5}, {140, 206, 6}, {213, 255, 7}};
  for (const auto& run : runs)
    for (int v = run.from; v <= run.to; v += run.step) rise.push_back(v);
  ASSERT_EQ(rise.size(), 64u);
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(BreathCurve[i], rise[i]) << i;
    EXPECT_EQ(BreathCurve[127 - i], rise[i]) << 127 - i;
  }
}

TEST(LightSyncTablesTest, OutOfRangeLevelsAreClamped) {
  EXPECT_EQ(SyncBrightness(5), 255);
  EXPECT_EQ(SyncBrightness(255), 255);
  EXPECT_EQ(SyncThreshold(SAME_MODE_COLOR_CYCLE, 15), 0);
  EXPECT_EQ(SyncThreshold(SAME_MODE_COLOR_CYCLE, 255), 0);
  EXPECT_EQ(SyncThreshold(SAME_MODE_BREATHING, 0), 8);
}

TEST(LightSyncStepsTest, BreathingDownwardsWrapsAndChangesColourAtPhasesOneAndZero) {
  LightSyncState state;
  state.brightness = 4;
  state.multicolour = 1;
  LightSyncSteps steps;  // phase 0: the first step down gives 127
  std::vector<int> phases;
  std::vector<int> wheelAt;
  for (int i = 0; i < 130; ++i) {
    const SyncColor c = StepSyncBreathing(steps, state);
    phases.push_back(steps.breathPhase);
    wheelAt.push_back(steps.breathWheel);
    EXPECT_EQ(c.brightness, 255 * BreathCurve[steps.breathPhase] / 256) << i;
    const WheelColor& w = ColorWheel[steps.breathWheel];
    EXPECT_TRUE(c.red == w.red && c.green == w.green && c.blue == w.blue) << i;
  }
  EXPECT_EQ(phases[0], 127);
  EXPECT_EQ(phases[1], 126);
  EXPECT_EQ(phases[127], 0);
  EXPECT_EQ(phases[128], 127);
  // Phases 1 and 0 (steps 126 and 127) each move the wheel by 16.
  EXPECT_EQ(wheelAt[125], 0);
  EXPECT_EQ(wheelAt[126], 16);
  EXPECT_EQ(wheelAt[127], 32);
  EXPECT_EQ(wheelAt[129], 32);

  LightSyncState fixed{SAME_MODE_BREATHING, 2, 0, 1, 0, 10, 20, 30};
  LightSyncSteps up;
  const SyncColor c = StepSyncBreathing(up, fixed);
  EXPECT_EQ(up.breathPhase, 1);
  EXPECT_EQ(c, (SyncColor{10, 20, 30, static_cast<uint8_t>(135 * 1 / 256)}));
  up.breathPhase = 127;
  StepSyncBreathing(up, fixed);
  EXPECT_EQ(up.breathPhase, 0);
  EXPECT_EQ(up.breathWheel, 0);  // no multicolour: the wheel stays
}

TEST(LightSyncStepsTest, FlashTogglesOnItsPeriodAndWalksTheWheelBy14) {
  LightSyncState state{SAME_MODE_FLASH, 3, 4, 0, 1, 0, 0, 0};
  LightSyncSteps steps;
  steps.lastToggleMs = 1000;
  steps.flashWheel = 168;
  EXPECT_EQ(StepSyncFlash(steps, state, 1199), SyncColor{});  // 199 ms: still off
  const SyncColor on = StepSyncFlash(steps, state, 1200);
  EXPECT_TRUE(steps.flashOn);
  EXPECT_EQ(steps.flashWheel, 182);
  EXPECT_EQ(on, (SyncColor{ColorWheel[182].red, ColorWheel[182].green, ColorWheel[182].blue, 195}));
  EXPECT_EQ(StepSyncFlash(steps, state, 1400), SyncColor{});
  EXPECT_EQ(steps.flashWheel, 0);  // 196 is not below 192
  // Speed 0 waits 1600 ms; a fixed colour without multicolour.
  LightSyncState slow{SAME_MODE_FLASH, 1, 0, 0, 0, 9, 8, 7};
  LightSyncSteps s;
  s.lastToggleMs = 0;
  EXPECT_EQ(StepSyncFlash(s, slow, 1599), SyncColor{});
  EXPECT_EQ(StepSyncFlash(s, slow, 1600), (SyncColor{9, 8, 7, 80}));
}

TEST(LightSyncStepsTest, StaticOffColourCycleAndPacking) {
  const LightSyncState state{SAME_MODE_STATIC, 1, 0, 0, 0, 0x12, 0x34, 0x56};
  EXPECT_EQ(PackSyncColor(StepSyncStatic(state)), 0x50563412u);  // brightness 80 in byte 3
  EXPECT_EQ(PackSyncColor(StepSyncOff()), 0u);
  LightSyncSteps steps;
  steps.wheel = 190;
  EXPECT_EQ(StepSyncColorCycle(steps, state).red, ColorWheel[191].red);
  EXPECT_EQ(steps.wheel, 191);
  const SyncColor wrapped = StepSyncColorCycle(steps, state);
  EXPECT_EQ(steps.wheel, 0);
  EXPECT_EQ(wrapped, (SyncColor{255, 1, 0, 80}));
}

}  // namespace
