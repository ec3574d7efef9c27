#include <gtest/gtest.h>

#include <thread>

#include "device/light/PointerLightEngine.h"
#include "tests/device/light/LightTestSupport.h"

namespace {

using lighttest::Info;

struct PointerFixture {
  PointerFixture(LightKind kind, size_t leds) : engine(kind, frame) { frame.Resize(leds); }
  void Run(const LightInfo& info) {
    engine.SetLightInfo(info);
    engine.RunCurrentGenerator();
  }
  LedColor Led(size_t i) const { return frame.GetColor(i); }
  LedFrame frame;
  PointerLightEngine engine;
};

bool ShowsWheel(const LedColor& led, size_t entry) {
  return led.red == ColorWheel[entry].red && led.green == ColorWheel[entry].green &&
         led.blue == ColorWheel[entry].blue;
}

TEST(PointerLightModes, WaveStartsAndStepsPerKind) {
  {
    SCOPED_TRACE("mouse multicolour at phase 190: groups show 191, then 6");
    PointerFixture f(LightKind::Mouse, 15);
    f.engine.work().effectPhase = 189;
    f.Run(Info(0, 4, 4, /*multi=*/1));
    EXPECT_EQ(f.engine.work().effectPhase, 190);
    EXPECT_TRUE(ShowsWheel(f.Led(0), 191));
    EXPECT_TRUE(ShowsWheel(f.Led(13), 191));
    EXPECT_TRUE(ShowsWheel(f.Led(1), 6));
    EXPECT_TRUE(ShowsWheel(f.Led(12), 6));
  }
  {
    SCOPED_TRACE("mouse pad single colour at phase 95: WaveCurve 0, then 7");
    PointerFixture f(LightKind::MousePad, 15);
    f.engine.work().effectPhase = 94;
    f.Run(Info(0, 4, 4));
    EXPECT_EQ(f.Led(0).level, WaveCurve[0] * 255 >> 8);
    EXPECT_EQ(f.Led(1).level, WaveCurve[7] * 255 >> 8);
  }
  {
    SCOPED_TRACE("headset single colour backward from 0: phase 93");
    PointerFixture f(LightKind::Headset, 13);
    f.Run(Info(0, 4, 4, 0, 10, 20, 30, /*fx=*/0));
    EXPECT_EQ(f.engine.work().effectPhase, 93);
    EXPECT_EQ(f.Led(0).level, WaveCurve[93] * 255 >> 8);
    EXPECT_EQ(f.Led(1).level, WaveCurve[(93 + 10) % 96] * 255 >> 8);
  }
}

TEST(PointerLightModes, HeadsetRunningLightWritesLeds1To12Only) {
  PointerFixture f(LightKind::Headset, 13);
  const uint32_t marker = 0x01020304;
  f.engine.SetLedColor(0, marker);
  for (int frame = 0; frame < 60; ++frame) {
    for (uint8_t p = 0; p < 7; ++p) f.engine.work().ledLevels[p] = 200;  // every pair lit
    f.Run(Info(7, 4, 4));
    EXPECT_EQ(f.engine.GetLedColor(0), marker);
  }
  for (size_t led = 1; led <= 12; ++led) EXPECT_EQ(f.Led(led).red, 10) << led;
}

TEST(PointerLightModes, MouseFlashInMode6FadesOutIn17FramesAndIsIgnoredElsewhere) {
  PointerFixture g(LightKind::Mouse, 15);
  g.Run(Info(3, 4, 4));
  g.engine.OnMouseLightEvent();
  g.Run(Info(3, 4, 4));
  for (size_t led = 0; led < 15; ++led) {
    EXPECT_EQ(g.engine.work().ledLevels[led], 0) << led;
    EXPECT_EQ(g.engine.ledFadeState(led), 0) << led;
  }

  PointerFixture m(LightKind::Mouse, 15);
  m.Run(Info(6, 4, 4));
  m.engine.OnMouseLightEvent();
  m.Run(Info(6, 4, 4));
  for (size_t led = 0; led < 15; ++led) {
    EXPECT_EQ(m.engine.work().ledLevels[led], 255) << led;
    EXPECT_EQ(m.engine.ledFadeState(led), 2) << led;
  }
  std::vector<int> levels;
  for (int frame = 0; frame < 17; ++frame) {
    m.Run(Info(6, 4, 4));
    levels.push_back(m.engine.work().ledLevels[14]);
  }
  EXPECT_EQ(levels.front(), 240);
  EXPECT_EQ(levels.back(), 0);
  EXPECT_EQ(m.Led(7).level, 0);
}

TEST(PointerLightModes, PadAndHeadsetRunningLightsStartSeededAfterAnyModeChange) {
  for (LightKind kind : {LightKind::MousePad, LightKind::Headset}) {
    PointerFixture f(kind, kind == LightKind::Headset ? 13 : 15);
    EXPECT_EQ(f.engine.work().barColumns[0], 1);
    f.Run(Info(0, 4, 4));
    f.engine.work().barColumns.fill(0);  // as another mode may leave them
    f.Run(Info(6, 4, 4));
    EXPECT_EQ(f.engine.work().barColumns[0] + f.engine.work().barColumns[22], 1);
    int lit = 0;
    for (int frame = 0; frame < 40; ++frame) {
      f.Run(Info(6, 4, 4));
      for (size_t led = 0; led < f.frame.size(); ++led) lit += f.Led(led).level > 0;
    }
    EXPECT_GT(lit, 0);
  }
}

// Flashes come from the notification thread while the light thread passes.
TEST(PointerLightModes, FlashesFromAnotherThreadDuringPasses) {
  PointerFixture f(LightKind::Mouse, 15);
  f.engine.SetLightInfo(Info(6, 4, 4, 1));
  std::thread reader([&] {
    for (int i = 0; i < 2000; ++i) f.engine.OnMouseLightEvent();
  });
  for (int pass = 0; pass < 2000; ++pass) f.engine.RunLightPass();
  reader.join();
  f.engine.OnMouseLightEvent();
  f.engine.RunLightPass();
  EXPECT_GT(f.Led(0).level, 0);
}

}  // namespace
