#include "platform/hid/HotplugMonitor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <future>
#include <thread>

#include "platform/clock/FakeClock.h"
#include "platform/hid/HidrawBus.h"
#include "platform/hid/SimulatedBus.h"
#include "tests/platform/hid/DescriptorBytes.h"

namespace {

using platform::Event;
using platform::kNeverMs;
using platform::hid::HotplugWake;
using platform::hid::MakeHotplugMonitor;
using platform::hid::SimulatedBus;

class HotplugMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = platform::SetCurrentClock(&clock_); }
  void TearDown() override { platform::SetCurrentClock(previous_); }

  // Steps the clock until the wait on another thread has ended.
  HotplugWake StepUntilDone(std::future<HotplugWake>& wake, uint64_t stepMs) {
    while (wake.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
      clock_.Advance(stepMs);
    return wake.get();
  }

  platform::FakeClock clock_;
  platform::Clock* previous_ = nullptr;
  SimulatedBus bus_;
  Event stop_{true};
};

TEST_F(HotplugMonitorTest, SimulatedBusReportsEveryChangeSoNoPassIsPolled) {
  auto monitor = MakeHotplugMonitor(bus_);
  EXPECT_EQ(monitor->PassPeriodMs(), kNeverMs);
}

TEST_F(HotplugMonitorTest, WakesOnPlugUnplugAndLinkChangeOncePerBurst) {
  auto monitor = MakeHotplugMonitor(bus_);
  auto id = bus_.Plug({0x320F, 0x505B, 0x0105, 1, hidtest::kVendorInterface, nullptr});
  ASSERT_TRUE(id);
  bus_.Unplug(*id);
  EXPECT_EQ(monitor->Wait(stop_, kNeverMs), HotplugWake::Change);
  // The burst was taken whole: the next wait runs to its deadline.
  const uint64_t deadline = clock_.NowMs() + 50;
  auto wake = std::async(std::launch::async, [&] { return monitor->Wait(stop_, deadline); });
  EXPECT_EQ(StepUntilDone(wake, 10), HotplugWake::Deadline);
  EXPECT_GE(clock_.NowMs(), deadline);

  bus_.Replug(*id);
  EXPECT_EQ(monitor->Wait(stop_, kNeverMs), HotplugWake::Change);
  bus_.NotifyLinkChange();
  EXPECT_EQ(monitor->Wait(stop_, kNeverMs), HotplugWake::Change);
}

TEST_F(HotplugMonitorTest, StopWinsOverPendingChangesAndWakesAWaitingThread) {
  auto monitor = MakeHotplugMonitor(bus_);
  auto wake = std::async(std::launch::async, [&] { return monitor->Wait(stop_, kNeverMs); });
  stop_.Set();
  EXPECT_EQ(wake.get(), HotplugWake::Stop);
  bus_.NotifyLinkChange();
  EXPECT_EQ(monitor->Wait(stop_, kNeverMs), HotplugWake::Stop);
}

// hidraw: with a udev daemon every change is heard; without one (containers,
// test machines) discovery keeps its 100 ms pass.
TEST_F(HotplugMonitorTest, HidrawKeepsThePollingPassWithoutAUdevDaemon) {
  platform::hid::HidrawBus hidraw(TQ580_SYSFS_FIXTURE, "/nonexistent-dev");
  auto monitor = MakeHotplugMonitor(hidraw);
  const bool daemon = access("/run/udev/control", F_OK) == 0;
  EXPECT_EQ(monitor->PassPeriodMs(), daemon ? kNeverMs : platform::hid::kPollingPassMs);
  const uint64_t deadline = clock_.NowMs() + 100;
  auto wake = std::async(std::launch::async, [&] { return monitor->Wait(stop_, deadline); });
  const HotplugWake result = StepUntilDone(wake, 20);
  // A real kernel event may shorten the wait; nothing else ends it early.
  EXPECT_TRUE(result == HotplugWake::Deadline || result == HotplugWake::Change);
}

}  // namespace
