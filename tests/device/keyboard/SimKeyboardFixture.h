#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/CHidTransport.h"
#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyboard.h"

namespace testsupport {

// The keyboard simulator with its receiver on a private simulated bus, and a
// command transport open on the cable (link 1) or the receiver (link 2).
class SimKeyboardFixture : public ::testing::Test {
 public:
  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    keyboard_ = std::make_unique<sim::SimKeyboard>(
        bus_, sim::SimDevice::Identity{0x320F, 0x505B, 0x50EC, 0x0100, 1,
                                       &sim::kVendorInterfaceDescriptor, false, "keyboard"});
    ASSERT_TRUE(keyboard_->Plug());
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    transport_.SetTimeouts(timeouts);
  }
  void TearDown() override {
    transport_.CloseInterfaces();
    keyboard_.reset();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  void Open(int link) {
    transport_.CloseInterfaces();
    CHidDevice& side = link == 2 ? transport_.receiverInterface : transport_.cableInterface;
    auto paths = link == 2 ? keyboard_->ReceiverPaths() : keyboard_->CablePaths();
    ASSERT_TRUE(side.OpenHidDevice(paths.at(3), true, true, true, false));
    transport_.open = 1;
    transport_.SetLinkMode(link);
  }

  // The command codes the device saw, in order.
  std::vector<uint8_t> Commands() const { return keyboard_->Commands(); }

 protected:
  platform::FakeClock clock_;
  platform::Clock* previousClock_ = platform::SetCurrentClock(&clock_);  // undone by ~FakeClock
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<sim::SimKeyboard> keyboard_;
  CHidTransport transport_;
};

// Both links of the keyboard, for parameterised suites.
class SimKeyboardLinkTest : public SimKeyboardFixture, public ::testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    SimKeyboardFixture::SetUp();
    Open(GetParam());
  }
};

}  // namespace testsupport
