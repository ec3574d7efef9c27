#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

#include "device/keyboard/KeyboardLightEngine.h"
#include "device/light/KeyboardMusicModes.h"
#include "tests/device/light/LightTestSupport.h"

namespace {

using lighttest::Info;

// A keyboard engine over 170 LEDs, started in a mode as a mode change starts it.
struct KeyboardFixture {
  explicit KeyboardFixture(uint8_t mode, uint8_t multi = 0, uint8_t fx = 1) : engine(frame, state) {
    frame.Resize(170);
    engine.random().Seed(99);
    info = Info(mode, 4, 4, multi, 10, 20, 30, fx);
    Switch(mode);
  }
  void Switch(uint8_t mode) {
    info.SelectItem = mode;
    state.mode = mode;
    state.speed = 4;
    engine.SetLightInfo(info);
    engine.RequestModeReset();
  }
  void Audio(uint8_t subMode) {
    AudioLightInfo audio;
    audio.AudioMode = subMode;
    audio.BkColorB = 60;
    audio.FgColorR = 250;
    engine.SetAudioLightInfo(audio);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunCurrentGenerator();
  }
  uint8_t Level(uint8_t key) { return engine.work().ledLevels[key]; }
  LedColor Led(size_t i) const { return frame.GetColor(i); }
  // Keys the ripple front reached in the last frame: 255, stepped down once.
  std::vector<int> FrontKeys() {
    std::vector<int> keys;
    for (int k = 0; k < 126; ++k) {
      if (Level(static_cast<uint8_t>(k)) == 255 - 40) keys.push_back(k);
    }
    return keys;
  }

  LedFrame frame;
  KeyboardParameterState state;
  KeyboardLightEngine engine;
  LightInfo info;
};

// The grid cells of keys at 255 after a ripple from (column, row).
std::vector<int> DiamondKeys(int column, int row, int distance) {
  std::vector<int> keys;
  for (int c = 0; c < 23; ++c) {
    for (int r = 0; r < 6; ++r) {
      if (std::abs(c - column) + std::abs(r - row) != distance) continue;
      const uint8_t key = KeyGrid[c][r];
      if (key < 126) keys.push_back(key);
    }
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

TEST(KeyboardLightModes, RipplePressGrowsADiamond) {
  KeyboardFixture f(8);
  f.Frames(1);
  f.engine.QueueKeyEvent(51, kKeyPress);  // column 11, row 2
  f.Frames(1);                            // lights the seed, moves the front one step
  EXPECT_EQ(f.FrontKeys(), (std::vector<int>{51}));
  for (int n = 1; n <= 3; ++n) {
    f.Frames(1);
    EXPECT_EQ(f.FrontKeys(), DiamondKeys(11, 2, n)) << "distance " << n;
  }
}

TEST(KeyboardLightModes, RowRippleRunsBothWaysAlongTheRow) {
  KeyboardFixture f(9);
  f.Frames(1);
  f.engine.QueueKeyEvent(51, kKeyPress);
  f.Frames(1);
  EXPECT_EQ(f.FrontKeys(), (std::vector<int>{51}));
  f.Frames(2);
  EXPECT_EQ(f.FrontKeys(), (std::vector<int>{KeyGrid[9][2], KeyGrid[13][2]}));
}

TEST(KeyboardLightModes, BounceReseedsAtBothEdges) {
  KeyboardFixture f(16);
  f.Frames(1);
  auto& planes = f.engine.modes().ripplePlanes;
  for (auto& plane : planes) plane.fill(0);
  planes[0][1] = 0x01;  // only the corner bit left in one plane
  f.Frames(1);
  for (const auto& plane : planes) EXPECT_NE(plane[1] | plane[0] | plane[2], 0);
  for (auto& plane : planes) plane.fill(0);
  planes[2][22] = 0x40;
  f.Frames(1);
  EXPECT_NE(planes[0][21] | planes[1][22] | planes[3][21], 0);
}

TEST(KeyboardLightModes, ChaseWalksEveryPositionThenRestsOneFrame) {
  for (uint8_t fx : {1, 0}) {
    SCOPED_TRACE(fx ? "forward" : "backward");
    KeyboardFixture f(21, 0, fx);
    std::vector<int> positions;
    if (!fx) f.Frames(1);  // the empty frame comes first going backward
    for (int n = 0; n < 170; ++n) {
      f.Frames(1);
      positions.push_back(f.engine.work().effectPhase);
    }
    EXPECT_EQ(positions.front(), fx ? 1 : 169);
    EXPECT_EQ(positions.back(), fx ? 170 : 0);
    const auto before = f.engine.work().ledLevels;
    f.Frames(1);
    EXPECT_EQ(f.engine.work().effectPhase, fx ? 0 : 170);
    for (size_t k = 0; k < 126; ++k) EXPECT_LE(f.engine.work().ledLevels[k], before[k]);
  }
  KeyboardFixture wild(21, 0, 0);
  wild.Frames(1);
  wild.engine.work().effectPhase = 250;  // as another mode may leave it
  wild.Frames(1);
  EXPECT_EQ(wild.engine.work().effectPhase, 170);
}

TEST(KeyboardLightModes, RainFadesIn51FramesOrWalksTheWheelWithMulticolour) {
  KeyboardFixture plain(24);
  plain.Frames(1);
  const uint8_t key = RainPath[1][0];  // lit by the first frame
  EXPECT_EQ(plain.Level(key), 250);
  int frames = 1;
  while (plain.Level(key) != 0 && frames < 100) {
    plain.engine.work().effectPhase = 30;  // keep the drop away from the key
    plain.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 51);

  KeyboardFixture multi(24, 1);
  multi.Frames(1);
  std::vector<int> indexes;
  for (int n = 0; n < 90; ++n) {
    indexes.push_back(multi.engine.work().ledColorIndex[key]);
    multi.engine.work().effectPhase = 30;
    multi.Frames(1);
  }
  EXPECT_EQ(indexes[0], 3);
  EXPECT_EQ(indexes[84], 255);
  EXPECT_EQ(indexes[89], 255);
  EXPECT_EQ(multi.Led(key).level, 255);
}

TEST(KeyboardLightModes, PresetColoursComeFromTheLightingRecord) {
  struct Case {
    uint8_t zz;
    size_t entry;
  } cases[] = {{0, 174}, {1, 25}, {2, 70}, {3, 95}, {4, 174}, {255, 174}};
  for (const Case& c : cases) {
    KeyboardFixture f(17);
    f.info.ZZCCLedMode = c.zz;
    f.engine.SetLightInfo(f.info);
    f.Frames(1);
    EXPECT_EQ(f.Led(169).red, ColorWheel[c.entry].red) << int(c.zz);
    EXPECT_EQ(f.Led(0).blue, ColorWheel[c.entry].blue) << int(c.zz);
  }
  KeyboardFixture f(17);
  f.Frames(1);
  EXPECT_EQ(f.Led(5).red, 255);
  EXPECT_EQ(f.Led(5).green, 0);
  EXPECT_EQ(f.Led(5).blue, 85);
}

TEST(KeyboardLightModes, SpectrumBarsFollowTheLevels) {
  KeyboardFixture f(29);
  f.Audio(0);
  f.Frames(3);  // silence: background only
  for (size_t x = 1; x <= 20; ++x) {
    const uint8_t key = KeyGrid[x][5];
    if (key < 126) {
      EXPECT_EQ(f.Led(key).blue, 60) << key;
    }
  }
  std::vector<int> full(500, 2000);
  f.engine.SetMusicLevels(full);
  f.Frames(1);
  for (size_t x = 0; x < 23; ++x) {
    for (size_t r = 0; r < 6; ++r) {
      const uint8_t key = KeyGrid[x][r];
      if (key >= 126) continue;
      if (key == 42 || key == 63) continue;  // in two columns: row 0 of neither
      EXPECT_EQ(f.Level(key), r >= 1 ? 255 : f.Level(key)) << int(key);
      if (r >= 1) {
        EXPECT_EQ(f.Led(key).red, 250) << int(key);
      }
    }
  }
  // Far above full scale, up to INT_MAX: still bars, nothing overflows.
  std::vector<int> loud(25, INT_MAX);
  f.engine.SetMusicLevels(loud);
  f.Frames(1);
  EXPECT_EQ(f.Level(KeyGrid[1][0]), 255);
  EXPECT_EQ(MusicHeight(INT_MAX), 600 - int64_t{INT_MAX} * 600 / 2000);
  EXPECT_EQ(MusicHeightCapped(4000), 500);
  EXPECT_EQ(MusicHeight(4000), -600);
}

TEST(KeyboardLightModes, BeatRipplesEveryThirdLoudCall) {
  KeyboardFixture f(29);
  f.Audio(2);
  f.Frames(1);
  std::vector<int> loud(25, 2000);
  std::vector<bool> rippled;
  for (int call = 0; call < 6; ++call) {
    f.engine.SetMusicLevels(loud);
    f.Frames(1);
    rippled.push_back(f.Level(51) == 255 - 45 || f.Level(51) == 255);
    f.Frames(8);  // let the ripple leave key 51
  }
  EXPECT_EQ(rippled, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST(KeyboardLightModes, ShortMusicBuffersAreReadOnlyAsFarAsTheyGo) {
  KeyboardFixture f(29);
  f.Audio(0);
  f.Frames(1);
  const std::vector<int> two = {2000, 2000};
  f.engine.SetMusicLevels(two);  // columns 0 and 1 loud, the rest silent
  f.Frames(1);
  EXPECT_EQ(f.Level(KeyGrid[1][3]), 255);
  EXPECT_NE(f.Level(KeyGrid[5][3]), 255);
  f.engine.SetMusicLevels({});
  f.engine.SetMusicBands(std::vector<int>{7});
  f.Switch(30);
  f.Frames(1);
  EXPECT_EQ(f.Led(3).red, 7);
  EXPECT_EQ(f.Led(3).green, 0);
}

// Two level sets between light passes: a loud band is not lost to the quieter
// set after it.
TEST(KeyboardLightModes, LevelSetsBetweenTwoPassesKeepEachBandsHighest) {
  KeyboardFixture f(29);
  f.Audio(0);
  f.Frames(1);
  f.engine.SetMusicLevels(std::vector<int>{0, 2000});
  f.engine.SetMusicLevels(std::vector<int>{3, 0, 2000});
  f.Frames(1);
  EXPECT_EQ(f.Level(KeyGrid[1][3]), 255);
  EXPECT_EQ(f.Level(KeyGrid[2][3]), 255);
  EXPECT_NE(f.Level(KeyGrid[3][3]), 255);  // a band neither set raised
}

// Spread presses where neighbours fall outside the grid or on empty cells:
// key 0 in column 1 (column 0 is empty) and the bottom row.
TEST(KeyboardLightModes, SpreadAtTheGridEdgesStaysInside) {
  for (uint8_t key : {0, 21, 105, 106, 82, 115, 118, 119}) {
    KeyboardFixture f(25);
    f.Frames(1);
    f.engine.QueueKeyEvent(key, kKeyPress);
    f.Frames(1);
    EXPECT_EQ(f.engine.modes().keyPressed[key], 1) << int(key);
    EXPECT_EQ(f.Level(key), 255) << int(key);
    f.engine.QueueKeyEvent(key, kKeyRelease);
    f.Frames(1);
    EXPECT_EQ(f.engine.modes().keyPressed[key], 0) << int(key);
    EXPECT_EQ(f.engine.modes().keyState[key], 2) << int(key);
  }
  KeyboardFixture f(25);
  f.Frames(1);
  f.engine.QueueKeyEvent(0, kKeyPress);
  f.Frames(1);
  EXPECT_GT(f.Level(21), 0);   // below
  EXPECT_GT(f.Level(1), 0);    // column 3, two columns to the right
  EXPECT_EQ(f.Level(42), 90 + 15);  // two rows down, raised then stepped once
}

TEST(KeyboardLightModes, IgnoredEvents) {
  KeyboardFixture f(7);
  f.Frames(1);
  const auto before = f.engine.work().ledLevels;
  f.engine.QueueKeyEvent(10, 3);    // neither press nor release
  f.engine.QueueKeyEvent(170, 1);   // no key
  f.engine.QueueKeyEvent(255, 1);
  f.Frames(1);
  EXPECT_EQ(f.engine.work().ledLevels, before);
  f.Switch(1);  // a mode without key reactions
  f.Frames(1);
  f.engine.QueueKeyEvent(10, 1);
  f.Frames(1);
  EXPECT_EQ(f.engine.modes().keyState[10], 0);
}

// Events that come while the light thread idles are kept and shown when it runs.
TEST(KeyboardLightModes, EventsWaitForTheNextPassInOrder) {
  KeyboardFixture f(7);
  f.Frames(1);
  f.engine.QueueKeyEvent(10, 1);
  f.engine.QueueKeyEvent(10, 2);
  f.Frames(1);
  EXPECT_EQ(f.engine.modes().keyState[10], 2);
  for (int i = 0; i < 100; ++i) f.engine.QueueKeyEvent(static_cast<uint8_t>(i % 126), 1);
  f.Frames(1);
  EXPECT_EQ(f.engine.modes().keyState[63], 1);   // within the bound
  EXPECT_EQ(f.engine.modes().keyState[70], 0);   // past it: dropped
}

// Key events from the reader and music levels from the UI thread during passes.
TEST(KeyboardLightModes, InputsFromOtherThreadsDuringPasses) {
  for (uint8_t mode : {7, 8, 25, 29}) {
    KeyboardFixture f(mode, 1);
    f.Audio(mode == 29 ? 2 : 0);
    std::atomic<bool> done{false};
    std::thread reader([&] {
      for (int i = 0; i < 3000; ++i) {
        f.engine.QueueKeyEvent(static_cast<uint8_t>(i % 130), static_cast<uint8_t>(1 + i % 2));
      }
    });
    std::thread ui([&] {
      std::vector<int> levels(500);
      for (int i = 0; i < 3000; ++i) {
        for (int& l : levels) l = (i * 37) % 4000;
        f.engine.SetMusicLevels(levels);
        f.engine.SetMusicBands(levels);
        if (i % 500 == 0) f.engine.RequestPhaseRestart();
      }
      done = true;
    });
    while (!done) f.engine.RunLightPass();
    reader.join();
    ui.join();
    f.Frames(2);
  }
}

}  // namespace
