// The music step's arithmetic, as tables of frames.
#include "music/MusicLightStep.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Frame = std::array<int32_t, kSpectrumBins>;

Frame Filled(int32_t value) {
  Frame frame;
  frame.fill(value);
  return frame;
}

TEST(MusicLightStepTest, BandRuleIsTheMeanOfFourChangesPlusAQuarterOfTheLevel) {
  struct Case {
    int values[4];
    int level;
    int expect;
  } const cases[] = {
      {{0, 0, 0, 0}, 0, 0},       {{4, 4, 4, 4}, 0, 4},   {{8192, 8192, 8192, 8192}, 8192, 10240},
      {{1, 1, 1, 0}, 0, 0},       {{0, 0, 0, 0}, 3, 0},   {{0, 0, 0, 0}, 100, 25},
  };
  for (const Case& c : cases) {
    int level = c.level;
    MusicLightStep::AverageSpectrumBand(c.values, level);
    EXPECT_EQ(level, c.expect);
  }
}

TEST(MusicLightStepTest, SteadyFramesDecayToZero) {
  MusicLightStep step;
  const Frame loud = Filled(4000);
  int frames = 0;
  for (; frames < 20; ++frames) {
    step.BeginFrame(loud.data(), 0);
    step.KeyboardPass();
    step.MousePass();
    if (frames > 0 && step.KeyboardLevels()[3] == 0 && step.MouseLevels()[9] == 0) break;
  }
  EXPECT_LT(frames, 12) << "only change counts, not loudness";
  for (int level : step.KeyboardLevels()) EXPECT_EQ(level, 0);
}

TEST(MusicLightStepTest, FirstFrameIsAllChangeAndEveryFifthBinIsLeftOut) {
  MusicLightStep step;
  Frame frame{};
  for (int band = 0; band < kKeyboardMusicBands; ++band) {
    frame[band * 5 + 4] = 8000;  // the left-out bin
    frame[band * 5] = 400;
  }
  step.BeginFrame(frame.data(), 0);
  step.KeyboardPass();
  for (int band = 0; band < kKeyboardMusicBands; ++band) EXPECT_EQ(step.KeyboardLevels()[band], 100);
}

// The first frame follows the silence before any sound: it sends at once.
TEST(MusicLightStepTest, OneKeyboardSendsOnTheFirstFrameAndEveryThirdWithOnlyItsLevels) {
  MusicLightStep step;
  std::vector<int> sends;
  for (int frame = 1; frame <= 10; ++frame) {
    const Frame data = Filled(frame % 2 == 0 ? 800 : 0);
    step.BeginFrame(data.data(), 0);
    if (step.KeyboardPass()) {
      sends.push_back(frame);
      for (int i = kKeyboardMusicBands; i < kSpectrumBins; ++i) ASSERT_EQ(step.Levels()[i], 0) << i;
      for (int i = 0; i < kKeyboardMusicBands; ++i) EXPECT_EQ(step.Levels()[i], step.KeyboardLevels()[i]);
    }
  }
  EXPECT_EQ(sends, (std::vector<int>{1, 4, 7, 10}));
}

TEST(MusicLightStepTest, TwoPassesInOneFrameSendOnceAndStepTheLevelsTwice) {
  MusicLightStep step;
  const Frame quiet = Filled(0);
  const Frame data = Filled(800);
  step.BeginFrame(quiet.data(), 0);
  step.BeginFrame(quiet.data(), 0);
  step.BeginFrame(data.data(), 0);
  EXPECT_TRUE(step.KeyboardPass());
  EXPECT_EQ(step.KeyboardLevels()[0], 800);
  EXPECT_FALSE(step.KeyboardPass());
  EXPECT_EQ(step.KeyboardLevels()[0], 200 + 800);
}

// A tone in band 3, then silence (no frames come), then a tone in band 6: the
// new tone lights only its own band unless the frames were close enough to be
// one sound. The first tone either played long (its levels decayed) or just
// began (its levels still high).
TEST(MusicLightStepTest, AToneAfterASilenceLightsOnlyItsOwnBand) {
  Frame first{}, second{};
  for (int bin = 15; bin < 19; ++bin) first[bin] = 8192;
  for (int bin = 30; bin < 34; ++bin) second[bin] = 8192;
  struct Case {
    const char* name;
    int firstFrames;
    uint64_t gapMs;
    bool firstLit;
  } const cases[] = {
      {"one sound, 10 ms on", 20, 10, true},
      {"one sound, at the bound", 20, kSilenceGapMs, true},
      {"after a silence", 20, kSilenceGapMs + 1, false},
      {"after a sink change's silence", 20, 160, false},
      {"a short sound, then a silence", 1, 100, false},
      {"a short sound, then the next at once", 1, 10, true},
  };
  for (const Case& c : cases) {
    MusicLightStep step;
    uint64_t now = 5000;
    for (int frame = 0; frame < c.firstFrames; ++frame, now += 10) {
      step.BeginFrame(first.data(), now);
      step.KeyboardPass();
      step.MousePass();
    }
    step.BeginFrame(second.data(), now - 10 + c.gapMs);
    // A sound after a silence sends its first frame, whatever the count.
    EXPECT_EQ(step.KeyboardPass(), !c.firstLit) << c.name;
    step.MousePass();
    EXPECT_GT(step.KeyboardLevels()[6], 0) << c.name;
    EXPECT_EQ(step.KeyboardLevels()[3] > 0, c.firstLit) << c.name;
    EXPECT_EQ(step.MouseLevels()[3] > 0, c.firstLit) << c.name;
  }
}

TEST(MusicLightStepTest, FramesFromOtherProgramsAreClampedBeforeTheChange) {
  MusicLightStep step;
  Frame frame = Filled(INT_MIN);
  frame[1] = INT_MAX;
  frame[2] = 9000;
  frame[3] = -1;
  step.BeginFrame(frame.data(), 0);
  EXPECT_EQ(step.Previous()[0], 0);
  EXPECT_EQ(step.Previous()[1], kSpectrumMaxMagnitude);
  EXPECT_EQ(step.Previous()[2], kSpectrumMaxMagnitude);
  EXPECT_EQ(step.Previous()[3], 0);
  const Frame swing = Filled(INT_MAX);
  step.BeginFrame(swing.data(), 0);
  step.BeginFrame(frame.data(), 0);
  step.KeyboardPass();
  EXPECT_GE(step.KeyboardLevels()[0], 0);
  EXPECT_LE(step.KeyboardLevels()[0], kSpectrumMaxMagnitude);
}

TEST(MusicLightStepTest, AMouseTakesTenBandsIntoTheFirstEntries) {
  MusicLightStep step;
  const Frame data = Filled(40);
  step.BeginFrame(data.data(), 0);
  EXPECT_TRUE(step.MousePass());
  for (int frame = 0; frame < 2; ++frame) {
    step.BeginFrame(data.data(), 0);
    EXPECT_FALSE(step.MousePass());
  }
  step.BeginFrame(Filled(0).data(), 0);
  EXPECT_TRUE(step.MousePass());
  for (int i = 0; i < kMouseMusicBands; ++i) EXPECT_EQ(step.Levels()[i], step.MouseLevels()[i]);
  EXPECT_EQ(step.Levels()[kMouseMusicBands], 0);
}

}  // namespace
