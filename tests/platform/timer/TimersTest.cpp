#include "platform/timer/Timers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/message/MessageLoop.h"
#include "tests/platform/message/RecordingWindow.h"
#include "tests/support/FakeClockScope.h"

namespace {

using platformtest::Received;
using platformtest::RecordingWindow;

class TimersTest : public testing::Test {
 protected:
  // The timer ids of every WM_TIMER the window got, in order.
  std::vector<WPARAM> Expiries() const {
    std::vector<WPARAM> ids;
    for (const Received& r : window.messages()) {
      if (r.msg == WM_TIMER) ids.push_back(r.wParam);
    }
    return ids;
  }

  testsupport::FakeClockScope clock;
  RecordingWindow window;
};

TEST_F(TimersTest, PeriodicUntilKilled) {
  ASSERT_EQ(SetTimer(window.hwnd(), 1011, 100), 1011u);
  clock.Advance(99);
  EXPECT_TRUE(Expiries().empty());
  clock.Advance(1);
  EXPECT_EQ(Expiries(), (std::vector<WPARAM>{1011}));
  clock.Advance(200);
  EXPECT_EQ(Expiries().size(), 3u);
  EXPECT_TRUE(KillTimer(window.hwnd(), 1011));
  EXPECT_FALSE(KillTimer(window.hwnd(), 1011));
  clock.Advance(1000);
  EXPECT_EQ(Expiries().size(), 3u);
}

TEST_F(TimersTest, SettingTheSameIdAgainRestartsThePeriod) {
  SetTimer(window.hwnd(), 1066, 5000);
  clock.Advance(4000);
  SetTimer(window.hwnd(), 1066, 5000);
  clock.Advance(4999);
  EXPECT_TRUE(Expiries().empty());
  clock.Advance(1);
  EXPECT_EQ(Expiries(), (std::vector<WPARAM>{1066}));
}

TEST_F(TimersTest, ExpiriesComeInDueOrderAndFoldWhileOneWaits) {
  SetTimer(window.hwnd(), 1, 30);
  SetTimer(window.hwnd(), 2, 20);
  // Nothing is dispatched while the clock moves: each timer has one expiry waiting.
  clock.AdvanceWithoutDispatch(100);
  platform::ProcessPendingMessages();
  EXPECT_EQ(Expiries(), (std::vector<WPARAM>{2, 1}));
  // The period keeps its phase: timer 2 is next due at 120, timer 1 at 120 too.
  clock.Advance(20);
  EXPECT_EQ(Expiries(), (std::vector<WPARAM>{2, 1, 1, 2}));
}

TEST_F(TimersTest, KilledOrRestartedTimerDropsItsWaitingExpiry) {
  SetTimer(window.hwnd(), 1, 10);
  SetTimer(window.hwnd(), 2, 10);
  clock.AdvanceWithoutDispatch(10);
  KillTimer(window.hwnd(), 1);
  SetTimer(window.hwnd(), 2, 50);
  platform::ProcessPendingMessages();
  EXPECT_TRUE(Expiries().empty());
}

TEST_F(TimersTest, SetAndKilledFromAWorkerThread) {
  std::thread([&] { SetTimer(window.hwnd(), 1032, 10); }).join();
  clock.Advance(10);
  EXPECT_EQ(Expiries(), (std::vector<WPARAM>{1032}));
  std::thread([&] { KillTimer(window.hwnd(), 1032); }).join();
  clock.Advance(100);
  EXPECT_EQ(Expiries().size(), 1u);
}

TEST_F(TimersTest, ShortPeriodsAreRaisedToTenMilliseconds) {
  SetTimer(window.hwnd(), 5, 0);
  clock.Advance(9);
  EXPECT_TRUE(Expiries().empty());
  clock.Advance(1);
  EXPECT_EQ(Expiries().size(), 1u);
}

TEST_F(TimersTest, TimersDieWithTheirWindow) {
  RecordingWindow other;
  SetTimer(other.hwnd(), 1, 10);
  clock.AdvanceWithoutDispatch(10);  // one expiry waits
  DestroyWindow(other.hwnd());
  clock.Advance(100);
  EXPECT_EQ(other.Count(WM_TIMER), 0u);
  EXPECT_EQ(SetTimer(other.hwnd(), 1, 10), 0u);
  EXPECT_FALSE(KillTimer(other.hwnd(), 1));
}

TEST_F(TimersTest, ControlTimersHaveTheirOwnIdSpace) {
  int owner = 0;
  std::vector<UINT_PTR> controlExpiries;
  auto record = [&](UINT_PTR id) { controlExpiries.push_back(id); };
  // Device-bar items and the main window use overlapping numbers on purpose.
  ASSERT_TRUE(platform::SetControlTimer(&owner, 1011, 500, record));
  ASSERT_TRUE(platform::SetControlTimer(&owner, 1000, 10, record));
  SetTimer(window.hwnd(), 1011, 100);
  clock.Advance(100);
  EXPECT_EQ(Expiries(), (std::vector<WPARAM>{1011}));
  EXPECT_EQ(controlExpiries.size(), 10u);
  EXPECT_TRUE(KillTimer(window.hwnd(), 1011));
  clock.Advance(400);
  EXPECT_EQ(std::count(controlExpiries.begin(), controlExpiries.end(), 1011), 1);
  EXPECT_TRUE(platform::KillControlTimer(&owner, 1011));
  EXPECT_FALSE(platform::KillControlTimer(&owner, 1011));
  platform::KillControlTimers(&owner);
  const size_t before = controlExpiries.size();
  clock.Advance(100);
  EXPECT_EQ(controlExpiries.size(), before);
  EXPECT_EQ(Expiries().size(), 1u);
}

// The system clock: one Qt timer armed for the earliest due time.
TEST(TimersRealClockTest, ExpiriesReachTheRunningLoop) {
  RecordingWindow window;
  int ticks = 0;
  window.React([&](const Received& r) -> LRESULT {
    if (r.msg == WM_TIMER && ++ticks == 3) PostQuitMessage(0);
    return 0;
  });
  SetTimer(window.hwnd(), 7, 10);
  SetTimer(window.hwnd(), 8, 60'000);  // must not get in the way
  EXPECT_EQ(platform::MessageLoop(), 0);
  EXPECT_EQ(window.Count(WM_TIMER), 3u);
}

}  // namespace
