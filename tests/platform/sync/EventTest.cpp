#include "platform/sync/Event.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

#include "platform/sync/SleepFor.h"
#include "tests/support/FakeClockScope.h"

namespace {

using platform::Event;

bool Readable(const Event& event) {
  pollfd p{event.fd(), POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

TEST(EventTest, ManualAndAutoReset) {
  struct Case {
    const char* name;
    bool manual;
    bool setAfterWait;
  } cases[] = {{"manual stays set", true, true}, {"auto resets on wait", false, false}};
  for (const Case& c : cases) {
    Event event(c.manual);
    EXPECT_FALSE(event.IsSet()) << c.name;
    EXPECT_FALSE(Readable(event)) << c.name;
    event.Set();
    event.Set();
    EXPECT_TRUE(Readable(event)) << c.name;
    EXPECT_TRUE(event.Wait(0)) << c.name;
    EXPECT_EQ(event.IsSet(), c.setAfterWait) << c.name;
    EXPECT_EQ(Readable(event), c.setAfterWait) << c.name;
    event.Reset();
    EXPECT_FALSE(event.Wait(0)) << c.name;
    EXPECT_FALSE(Readable(event)) << c.name;
  }
  EXPECT_TRUE(Event(true, true).IsSet());
}

TEST(EventTest, WaitAnyGivesTheFirstSetEvent) {
  Event a(true);
  Event b(false);
  EXPECT_EQ(Event::WaitAny({&a, &b}, 0), platform::kWaitTimeout);
  b.Set();
  EXPECT_EQ(Event::WaitAny({&a, &b}, 0), 1);
  EXPECT_FALSE(b.IsSet());
  std::thread setter([&] { a.Set(); });
  EXPECT_EQ(Event::WaitAny({&a, &b}), 0);
  setter.join();
}

TEST(EventTest, TimedWaitsFollowTheFakeClock) {
  testsupport::FakeClockScope clock;
  Event event(true);
  bool waitResult = true;
  bool sleepResult = false;
  std::thread waiter([&] { waitResult = event.Wait(500); });
  std::thread sleeper([&] { sleepResult = platform::SleepFor(300, nullptr); });
  while (clock.clock().ObserverCount() < 2) std::this_thread::yield();
  // Each step stops at a waiter's deadline; the waits end as the clock passes them.
  for (int i = 0; i < 6; ++i) clock.AdvanceWithoutDispatch(100);
  waiter.join();
  sleeper.join();
  EXPECT_FALSE(waitResult);
  EXPECT_TRUE(sleepResult);
}

TEST(EventTest, WaitUntilAnAbsoluteDeadline) {
  testsupport::FakeClockScope clock;
  Event a(true);
  Event b(false);
  Event* events[] = {&a, &b};
  const uint64_t start = clock.NowMs();
  EXPECT_EQ(Event::WaitAnyUntil(events, 2, start), platform::kWaitTimeout);  // already due
  b.Set();
  EXPECT_EQ(Event::WaitAnyUntil(events, 2, start - 5), 1);  // a set event wins over a past deadline
  int woken = 0;
  std::thread waiter([&] { woken = Event::WaitAnyUntil(events, 2, start + 250); });
  while (clock.clock().ObserverCount() < 1) std::this_thread::yield();
  clock.AdvanceWithoutDispatch(249);
  clock.AdvanceWithoutDispatch(1);
  waiter.join();
  EXPECT_EQ(woken, platform::kWaitTimeout);
  EXPECT_EQ(clock.NowMs(), start + 250);
  std::thread never([&] { woken = Event::WaitAnyUntil(events, 2, platform::kNeverMs); });
  a.Set();
  never.join();
  EXPECT_EQ(woken, 0);
}

TEST(EventTest, SleepEndsEarlyOnItsStopEventAndLeavesItSet) {
  testsupport::FakeClockScope clock;  // never advanced: only the stop can end the sleep
  Event stop(true);
  bool slept = true;
  std::thread sleeper([&] { slept = platform::SleepFor(60'000, &stop); });
  stop.Set();
  sleeper.join();
  EXPECT_FALSE(slept);
  EXPECT_TRUE(stop.IsSet());
  EXPECT_FALSE(platform::SleepFor(10, &stop));
}

TEST(EventTest, RealClockTimeoutExpires) {
  Event event(false);
  EXPECT_FALSE(event.Wait(5));
  EXPECT_EQ(Event::WaitAny({&event}, 5), platform::kWaitTimeout);
}

}  // namespace
