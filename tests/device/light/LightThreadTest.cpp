#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "device/CHidTransport.h"
#include "device/light/LightEngine.h"
#include "device/light/LightThread.h"
#include "device/light/LightTickSchedule.h"
#include "tests/device/light/LightTestSupport.h"
#include "tests/device/light/LightThreadDriver.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TraceCapture.h"

namespace {

using lighttest::Info;

// Counts how often the pass ran the mode's generator.
class CountingEngine : public LightEngine {
 public:
  using LightEngine::LightEngine;
  void StepBreathing() override {
    ++runs;
    LightEngine::StepBreathing();
  }
  void StepBlink() override {
    const uint8_t before = work().blinkOn;
    LightEngine::StepBlink();
    if (work().blinkOn != before) toggles.push_back(platform::GetTickCount());
  }
  std::atomic<int> runs{0};
  std::vector<uint32_t> toggles;

 protected:
  void RunKindEffect(LightGenerator, uint8_t) override { ++runs; }
};

struct ThreadFixture {
  explicit ThreadFixture(LightKind kind, size_t leds = 15) : engine(kind, frame) {
    frame.Resize(leds);
    transport.SetOpen(1);
  }
  ~ThreadFixture() { thread.StopLightThread(); }

  testsupport::FakeClockScope clock;
  LedFrame frame;
  CountingEngine engine;
  CHidTransport transport;
  LightThread thread{engine, transport};
  lighttest::LightThreadDriver driver{thread, clock};
};

TEST(LightScheduleTest, DeadlinesCountFromTheStartAndLateWakesSkip) {
  LightTickSchedule keyboard(1000, 1);
  std::vector<uint64_t> deadlines;
  for (int i = 0; i < 8; ++i) {
    deadlines.push_back(keyboard.NextDeadline());
    keyboard.OnWake(keyboard.NextDeadline());
  }
  EXPECT_EQ(deadlines, (std::vector<uint64_t>{1016, 1032, 1047, 1063, 1079, 1094, 1110, 1125}));
  keyboard.OnWake(1500);  // late: one pass, then the next deadline after now
  EXPECT_EQ(keyboard.NextDeadline(), 1516u);  // deadline 33 (1000 + 515.6), not 9..32
  LightTickSchedule pad(1000, kPadHeadsetTicksPerPass);
  EXPECT_EQ(pad.NextDeadline(), 1032u);
  pad.OnWake(1032);
  EXPECT_EQ(pad.NextDeadline(), 1063u);
  // Two ticks a wake: the wake falls on the pad's grid and both ticks are due.
  EXPECT_EQ(keyboard.NextDeadline(2), 1532u);  // tick 34
  EXPECT_EQ(keyboard.DueCount(1531, 2), 1u);
  EXPECT_EQ(keyboard.DueCount(1532, 2), 2u);
  EXPECT_EQ(keyboard.DueCount(1900, 2), 2u);  // late: two passes, the rest skipped
  EXPECT_EQ(keyboard.DueCount(1900, 1), 1u);
  keyboard.OnWake(1532);
  EXPECT_EQ(keyboard.NextDeadline(2), 1563u);  // tick 36, on the pad's grid
}

TEST(LightThreadTest, GeneratorRunsAtTheModesTickRate) {
  struct Case {
    const char* name;
    LightKind kind;
    uint8_t mode, speed;
    int passes, runs;
    uint64_t elapsedMs;  // fake time the passes took
  } cases[] = {
      {"keyboard speed 4 (threshold 0)", LightKind::Keyboard, 1, 4, 16, 16, 250},
      {"keyboard speed 3 (threshold 1)", LightKind::Keyboard, 1, 3, 16, 16, 250},
      {"keyboard speed 0 every 8 ticks", LightKind::Keyboard, 1, 0, 16, 2, 250},
      {"keyboard mode 29 every 2 ticks", LightKind::Keyboard, 29, 0, 16, 8, 250},
      {"mouse mode 5 speed 0 every 16 ticks", LightKind::Mouse, 5, 0, 32, 2, 500},
      {"pad speed 0 every 8 passes of two ticks", LightKind::MousePad, 2, 0, 16, 2, 500},
      {"headset speed 4 every pass", LightKind::Headset, 2, 4, 8, 8, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadFixture f(c.kind);
    f.engine.SetLightInfo(Info(c.mode, 4, c.speed));
    const uint64_t start = f.clock.NowMs();
    f.thread.StartLightThread();
    f.driver.Steps(c.passes);
    EXPECT_EQ(f.thread.PassCount(), static_cast<uint64_t>(c.passes));
    EXPECT_EQ(f.engine.runs.load(), c.runs);
    EXPECT_EQ(f.clock.NowMs() - start, c.elapsedMs);
  }
}

TEST(LightThreadTest, MouseBlinkAtSpeed0TogglesEvery1625Ms) {
  ThreadFixture f(LightKind::Mouse);
  f.engine.SetLightInfo(Info(4, 4, 0));
  f.thread.StartLightThread();
  f.driver.Steps(8 * 40);  // 5 s
  ASSERT_GE(f.engine.toggles.size(), 3u);
  for (size_t i = 1; i < f.engine.toggles.size(); ++i) {
    EXPECT_EQ(f.engine.toggles[i] - f.engine.toggles[i - 1], 1625u) << i;
  }
}

TEST(LightThreadTest, NoPassesWhileClosedOrSynchronisedAndResumesWithinATick) {
  ThreadFixture f(LightKind::Keyboard, 170);
  f.engine.SetLightInfo(Info(1, 4, 4));
  f.transport.SetOpen(0);
  // No thread yet to take the close's wake: left set, a late first wait
  // could take it for the open's below.
  f.transport.lightWake.Reset();
  f.thread.StartLightThread();
  ASSERT_TRUE(f.driver.Idle());
  for (int i = 0; i < 20; ++i) f.driver.Step(100);
  EXPECT_EQ(f.thread.PassCount(), 0u);
  const uint64_t wakesWhileClosed = f.thread.WakeCount();

  const uint64_t opened = f.clock.NowMs();
  ASSERT_TRUE(f.driver.AfterWake([&] { f.transport.SetOpen(1); }));
  if (f.thread.PassCount() == 0) f.driver.Steps(1);
  EXPECT_EQ(f.thread.PassCount(), 1u);
  EXPECT_LE(f.clock.NowMs() - opened, 16u);
  EXPECT_LE(wakesWhileClosed, 1u);

  ASSERT_TRUE(f.driver.AfterWake([&] { f.transport.SetLightSyncFlag(1); }));
  ASSERT_TRUE(f.driver.Idle());
  const uint64_t passes = f.thread.PassCount();
  for (int i = 0; i < 20; ++i) f.driver.Step(100);
  EXPECT_EQ(f.thread.PassCount(), passes);
  ASSERT_TRUE(f.driver.AfterWake([&] { f.transport.SetLightSyncFlag(0); }));
  f.driver.Steps(2);
  EXPECT_GT(f.thread.PassCount(), passes);
}

// Frames nobody takes are not drawn: a thread whose page is not on screen and
// whose device is not streamed to sleeps until it is asked again, unless its
// pass hook takes every frame (the headset's LED stream).
TEST(LightThreadTest, NoPassesWhileNobodyTakesTheFrameUnlessAHookDoes) {
  struct Case {
    const char* name;
    bool hook;
    bool drawsUnwanted;
  } cases[] = {{"preview only", false, false}, {"frames streamed by the hook", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadFixture f(LightKind::Headset);
    f.engine.SetLightInfo(Info(2, 4, 4));
    std::atomic<int> hooked{0};
    if (c.hook) f.thread.SetPassDone([&] { ++hooked; });
    f.thread.StartLightThread();
    f.driver.Steps(2);
    ASSERT_TRUE(f.driver.AfterWake([&] { f.thread.SetFrameUse(LightThread::FrameUse::kNobody); }));
    const uint64_t passes = f.thread.PassCount();
    for (int i = 0; i < 10; ++i) f.driver.Step(100);
    EXPECT_EQ(f.thread.PassCount() > passes, c.drawsUnwanted);
    EXPECT_EQ(f.driver.Idle(), !c.drawsUnwanted);
    ASSERT_TRUE(f.driver.AfterWake([&] { f.thread.SetFrameUse(LightThread::FrameUse::kStream); }));
    const uint64_t resumed = f.thread.PassCount();
    f.driver.Steps(2);
    EXPECT_GE(f.thread.PassCount(), resumed + 1);
    EXPECT_EQ(hooked.load() > 0, c.hook);
  }
}

// A page on screen shows a frame every preview frame: while only it takes the
// frames, a device on the one-tick grid runs two ticks' passes per wake, on
// the pad's and headset's wake-ups. The passes per second stay.
TEST(LightThreadTest, FramesOnlyOnScreenRunTwoTicksAWake) {
  using FrameUse = LightThread::FrameUse;
  struct Case {
    const char* name;
    LightKind kind;
    FrameUse use;
    bool hook;
    uint64_t passes, wakes;  // in 500 ms
  } cases[] = {
      {"keyboard streamed", LightKind::Keyboard, FrameUse::kStream, false, 32, 32},
      {"keyboard on screen", LightKind::Keyboard, FrameUse::kScreen, false, 32, 16},
      {"mouse on screen", LightKind::Mouse, FrameUse::kScreen, false, 32, 16},
      {"headset on screen", LightKind::Headset, FrameUse::kScreen, false, 16, 16},
      {"keyboard on screen with a pass hook", LightKind::Keyboard, FrameUse::kScreen, true, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadFixture f(c.kind);
    f.engine.SetLightInfo(Info(1, 4, 4));
    if (c.hook) f.thread.SetPassDone([] {});
    f.thread.SetFrameUse(c.use);
    f.transport.lightWake.Reset();  // no thread yet to take the change's wake
    f.thread.StartLightThread();
    ASSERT_TRUE(f.driver.Settle());
    const uint64_t start = f.clock.NowMs();
    const uint64_t wakes = f.thread.WakeCount();
    while (f.clock.NowMs() - start < 500) f.driver.Step();
    EXPECT_EQ(f.clock.NowMs() - start, 500u);
    EXPECT_EQ(f.thread.PassCount(), c.passes);
    EXPECT_EQ(f.thread.WakeCount() - wakes, c.wakes);
  }
}

TEST(LightThreadTest, StopJoinsFromEveryState) {
  struct Case {
    const char* name;
    LightKind kind;
    bool open;
    bool settle;
  } cases[] = {
      {"stop right after start", LightKind::Keyboard, true, false},
      {"sleeping until a tick", LightKind::Keyboard, true, true},
      {"idle while closed", LightKind::Headset, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TraceCapture trace;
    ThreadFixture f(c.kind);
    f.transport.SetOpen(c.open ? 1 : 0);
    f.thread.StartLightThread();
    if (c.settle) {
      ASSERT_TRUE(f.driver.Settle());
    }
    f.thread.StopLightThread();  // the fake clock never moves: only the stop ends the waits
    EXPECT_FALSE(f.thread.IsRunning());
    EXPECT_TRUE(trace.Contains(c.kind == LightKind::Keyboard ? "KB灯光线程设定退出"
                                                             : "MS灯光线程设定退出"));
    EXPECT_TRUE(trace.Contains("线程退出：：对象处于激发状态\n"));
    EXPECT_FALSE(trace.Contains("did not stop"));
  }
}

TEST(LightThreadTest, RestartsAndModeChangesKeepTheTickCount) {
  ThreadFixture f(LightKind::Keyboard);
  f.engine.SetLightInfo(Info(1, 4, 0));
  f.thread.StartLightThread();
  f.driver.Steps(5);
  f.thread.StartLightThread();
  f.driver.Steps(3);
  EXPECT_EQ(f.engine.runs.load(), 1);  // 5 + 3 counted ticks reach the threshold 8 once
  f.driver.Steps(5);
  f.engine.SetLightInfo(Info(3, 4, 0));
  f.engine.RequestModeReset();
  f.driver.Steps(3);
  EXPECT_EQ(f.engine.runs.load(), 2);
}

}  // namespace
