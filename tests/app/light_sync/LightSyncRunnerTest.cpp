#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "app/light_sync/LightSyncTables.h"
#include "tests/app/light_sync/LightSyncTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using lightsynctest::LedWrite;
using lightsynctest::RecordingPage;
using lightsynctest::SyncFixture;

// The colour each step pushed, read from the first LED of one page.
std::vector<uint32_t> StepColours(const std::vector<LedWrite>& writes, const std::string& page) {
  std::vector<uint32_t> colours;
  for (const LedWrite& w : writes)
    if (w.page == page && w.led == 0) colours.push_back(w.color);
  return colours;
}

TEST(LightSyncRunnerTest, PushVisitsSynchronisedPagesInKindOrderWithEveryLed) {
  SyncFixture f;
  RecordingPage& keyboard = f.Add(f.keyboards, "keyboard", 3).Join();
  RecordingPage& headset = f.Add(f.headsets, "headset", 2).Join();
  RecordingPage& pad = f.Add(f.pads, "pad", 1).Join(/*connected=*/false);
  RecordingPage& mouse = f.Add(f.mice, "mouse", 2).Join();
  RecordingPage& other = f.Add(f.mice, "mouse-not-synchronised", 2);
  f.runner.PushSyncColor({1, 2, 3, 195});
  // Each synchronised page hears of its whole frame once (the headset
  // streams it to its LEDs from there).
  for (const RecordingPage* page : {&keyboard, &headset, &pad, &mouse})
    EXPECT_EQ(page->framesWritten.load(), 1);
  EXPECT_EQ(other.framesWritten.load(), 0);
  const uint32_t c = 0xC3030201;
  EXPECT_EQ(f.log.Take(), (std::vector<LedWrite>{{"mouse", 0, c},
                                                 {"mouse", 1, c},
                                                 {"pad", 0, c},
                                                 {"headset", 0, c},
                                                 {"headset", 1, c},
                                                 {"keyboard", 0, c},
                                                 {"keyboard", 1, c},
                                                 {"keyboard", 2, c}}));
}

TEST(LightSyncRunnerTest, ColourCycleAtSpeedZeroStepsEveryEightTicksAndTurnsIn1536) {
  SyncFixture f;
  f.Add(f.mice, "mouse", 1).Join();
  SetLightSyncState({SAME_MODE_COLOR_CYCLE, 4, 0, 0, 0, 0, 0, 0});
  f.Start();
  f.Ticks(7);
  EXPECT_EQ(f.runner.StepCount(), 0u);
  f.Ticks(1);
  EXPECT_EQ(f.runner.StepCount(), 1u);
  const uint64_t start = f.clock.NowMs() - 125;  // eight ticks of 15.625 ms
  f.Ticks(1536 - 8);
  EXPECT_EQ(f.runner.StepCount(), 192u);
  EXPECT_EQ(f.clock.NowMs() - start, 24000u);
  const std::vector<uint32_t> colours = StepColours(f.log.Take(), "mouse");
  ASSERT_EQ(colours.size(), 192u);
  EXPECT_EQ(colours.front(), PackSyncColor({ColorWheel[1].red, ColorWheel[1].green, ColorWheel[1].blue, 255}));
  EXPECT_EQ(colours.back(), 0xFF0001FFu);  // back at wheel 0: (255, 1, 0)
}

TEST(LightSyncRunnerTest, FlashAtSpeedFourTogglesOnTheFirstTickAfter200Ms) {
  SyncFixture f;
  f.Add(f.keyboards, "keyboard", 1).Join();
  SetLightSyncState({SAME_MODE_FLASH, 4, 4, 0, 1, 0, 0, 0});
  f.Start();
  f.Ticks(1);  // the first step toggles at once: no toggle yet
  std::vector<uint64_t> toggles;
  std::vector<int> wheel;
  bool on = f.runner.Steps().flashOn;
  for (int i = 0; i < 13 * 16; ++i) {
    f.Ticks(1);
    if (f.runner.Steps().flashOn != on) {
      on = !on;
      toggles.push_back(f.clock.NowMs());
      wheel.push_back(f.runner.Steps().flashWheel);
    }
  }
  ASSERT_EQ(toggles.size(), 16u);
  for (size_t i = 1; i < toggles.size(); ++i) {
    const uint64_t gap = toggles[i] - toggles[i - 1];
    EXPECT_TRUE(gap == 203 || gap == 204) << "toggle " << i << " after " << gap << " ms";
    EXPECT_EQ(wheel[i], wheel[i - 1] + 14 >= 192 ? 0 : wheel[i - 1] + 14) << i;
  }
  EXPECT_EQ(f.runner.StepCount(), 13u * 16 + 1);  // speed 4 steps on every tick
}

TEST(LightSyncRunnerTest, ModesStaticOffAndAboveFourWithClampedLevels) {
  struct Case {
    const char* name;
    LightSyncState state;
    int steps;        // over 16 ticks
    uint32_t colour;  // the last one pushed
  } cases[] = {
      {"static, brightness 9 reads 255, speed 99 every tick", {SAME_MODE_STATIC, 9, 99, 0, 0, 1, 2, 3}, 16, 0xFF030201},
      {"static at speed 2 every 4 ticks", {SAME_MODE_STATIC, 1, 2, 0, 0, 1, 2, 3}, 4, 0x50030201},
      {"off", {SAME_MODE_OFF, 4, 4, 0, 0, 9, 9, 9}, 16, 0},
      {"mode 5 makes no steps", {5, 4, 4, 0, 0, 9, 9, 9}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SyncFixture f;
    f.Add(f.pads, "pad", 2).Join();
    SetLightSyncState(c.state);
    f.Start();
    f.Ticks(16);
    EXPECT_EQ(f.runner.StepCount(), static_cast<uint64_t>(c.steps));
    const std::vector<uint32_t> colours = StepColours(f.log.Take(), "pad");
    EXPECT_EQ(colours.size(), static_cast<size_t>(c.steps));
    if (!colours.empty()) {
      EXPECT_EQ(colours.back(), c.colour);
    }
  }
}

TEST(LightSyncRunnerTest, IdleWakesOncePerSecondAndWritesNothing) {
  SyncFixture f;
  f.Add(f.mice, "mouse", 1);
  f.Add(f.headsets, "headset", 1).Join(/*connected=*/false);  // written, never activating
  SetLightSyncState({SAME_MODE_COLOR_CYCLE, 4, 4, 0, 0, 0, 0, 0});
  f.Start();
  const uint64_t wakes = f.runner.WakeCount();
  const uint64_t start = f.clock.NowMs();
  for (int i = 0; i < 10; ++i) f.Ticks(1);
  EXPECT_EQ(f.clock.NowMs() - start, 10000u);
  EXPECT_EQ(f.runner.WakeCount() - wakes, 10u);
  EXPECT_EQ(f.runner.StepCount(), 0u);
  EXPECT_TRUE(f.log.Take().empty());

  // Raising a flag wakes the thread at once; the next tick steps, and the
  // disconnected synchronised page is written too.
  f.driver.AfterWake([&] { f.pages[0]->Join(); });
  EXPECT_LE(f.runner.WaitingUntil(), f.clock.NowMs() + 16);  // the next tick, not a second
  f.Ticks(1);
  EXPECT_EQ(f.runner.StepCount(), 1u);
  const std::vector<LedWrite> writes = f.log.Take();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].page, "mouse");
  EXPECT_EQ(writes[1].page, "headset");
}

TEST(LightSyncRunnerTest, StopEndsTheThreadWithItsTrace) {
  testsupport::TraceCapture trace;
  SyncFixture f;
  f.Add(f.mice, "mouse", 1).Join();
  f.Start();
  f.Ticks(3);
  f.stop->Set();
  EXPECT_TRUE(f.thread.JoinFor(5000));
  EXPECT_TRUE(trace.Contains("同步灯光线程设定退出"));
}

}  // namespace

namespace {

// Pages join (a late build appends under the lock) and leave (flags and
// connections drop), the same-effect action rewrites the state and a light
// thread reads the LEDs, all while the synchronisation steps.
TEST(LightSyncRunnerTest, StepsWhilePagesJoinAndLeaveAndTheStateChanges) {
  SyncFixture f;
  RecordingPage& first = f.Add(f.keyboards, "keyboard", 8).Join();
  f.Start();
  std::atomic<bool> done{false};
  std::thread effects([&] {
    for (uint8_t i = 0; !done; ++i)
      SetLightSyncState({static_cast<uint8_t>(i % 6), static_cast<uint8_t>(i % 7),
                         static_cast<uint8_t>(i % 17), static_cast<uint8_t>(i & 1), static_cast<uint8_t>(i & 2), i, i, i});
  });
  std::thread reader([&] {
    uint32_t sum = 0;
    while (!done)
      for (int led = 0; led < 8; ++led) sum += first.GetLedColor(led);
    EXPECT_GE(sum, 0u);
  });
  std::thread pages([&] {
    LightSyncRunner::PageList* lists[] = {&f.mice, &f.pads, &f.headsets, &f.keyboards};
    for (int i = 0; i < 12; ++i) {
      RecordingPage& page = f.Add(*lists[i % 4], "late", 4);
      page.Join(i % 3 != 0);
      first.commandTransport.SetLightSyncFlag(i & 1);
      first.commandTransport.SetOpen((i >> 1) & 1);
      std::this_thread::yield();
    }
  });
  pages.join();
  f.Ticks(64);
  done = true;
  effects.join();
  reader.join();
  f.Stop();
  EXPECT_GT(f.runner.WakeCount(), 0u);
}

}  // namespace
