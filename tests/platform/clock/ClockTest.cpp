#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

namespace {

class StoppedClock : public platform::Clock {
 public:
  uint64_t NowMs() const override { return now; }
  uint64_t now = 0;
};

TEST(ClockTest, InstalledClockIsUsedAndTickCountWraps) {
  StoppedClock stopped;
  stopped.now = (uint64_t{1} << 32) + 5;
  platform::Clock* previous = platform::SetCurrentClock(&stopped);
  EXPECT_EQ(platform::CurrentClock().NowMs(), stopped.now);
  EXPECT_EQ(platform::GetTickCount(), 5u);
  EXPECT_EQ(platform::SetCurrentClock(previous), &stopped);
}

TEST(ClockTest, SystemClockNeverGoesBack) {
  uint64_t a = platform::CurrentClock().NowMs();
  uint64_t b = platform::CurrentClock().NowMs();
  EXPECT_LE(a, b);
}

}  // namespace
