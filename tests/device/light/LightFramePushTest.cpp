#include "device/light/LightFramePush.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "device/CHidTransport.h"
#include "device/light/LightFrameSender.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyDevice.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::hid::SimulatedBus;
using sim::SimKeyDevice;

// Waits (real time, bounded) until the sender has tried `count` frames.
bool AwaitAttempts(const LightFrameSender& sender, uint64_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (sender.Attempts() < count) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

// A keyboard simulator on the simulated bus with a transport open on its
// cable, and the frame and key-to-LED map a keyboard object keeps.
class KeyboardStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    device_ = std::make_unique<SimKeyDevice>(
        bus_,
        SimKeyDevice::Identity{0x320F, 0x505B, 0x50EC, 0x0105, 1, &sim::kVendorInterfaceDescriptor,
                               false, "keyboard"},
        SimKeyDevice::Kind::Keyboard);
    ASSERT_TRUE(device_->Plug());
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    transport_.SetTimeouts(timeouts);
    ASSERT_TRUE(transport_.cableInterface.OpenHidDevice(device_->CablePaths().at(3), true, true,
                                                         true, false));
    transport_.SetOpen(1);
    transport_.SetLinkMode(1);
    frame_.Resize(170);
  }
  void TearDown() override {
    sender_.reset();
    transport_.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  // The bytes of every 0x12 request, in order.
  std::vector<uint8_t> StreamedBytes() const {
    std::vector<uint8_t> bytes;
    for (const sim::SimRequest& request : device_->Requests()) {
      if (request.command == 0x12) bytes.insert(bytes.end(), request.data.begin(), request.data.end());
    }
    return bytes;
  }

  SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<SimKeyDevice> device_;
  CHidTransport transport_;
  LedFrame frame_;
  std::unique_ptr<LightFrameSender> sender_ = std::make_unique<LightFrameSender>(transport_);
};

TEST_F(KeyboardStreamTest, MusicModeStreamsScaledColoursInKeyLedMapOrder) {
  // Four device LEDs; key 0 -> slot 2, key 1 -> slot 0, key 2 none, key 3 -> slot 200 (skipped),
  // key 4 -> slot 1.
  const std::vector<uint8_t> keyLedMap = {2, 0, 255, 200, 1};
  frame_.SetColor(0, {200, 100, 50, 128});
  frame_.SetColor(1, {255, 0, 0, 255});
  frame_.SetColor(2, {9, 9, 9, 255});
  frame_.SetColor(3, {7, 7, 7, 255});
  frame_.SetColor(4, {0, 255, 0, 64});
  std::vector<uint8_t> info(34, 0);
  info[5] = 4;  // the keyboard reports four keys
  device_->SetDeviceInfo(info);
  std::vector<uint8_t> read(34, 0);
  ASSERT_EQ(transport_.ReadDeviceInfo(read.data()), 1);
  KeyboardFrameState state;
  state.mode = 29;
  state.ledCount = read[5];
  state.keyLedMap = keyLedMap;
  PushKeyboardLightFrame(frame_, {}, state, *sender_);
  ASSERT_TRUE(AwaitAttempts(*sender_, 1));
  EXPECT_EQ(sender_->Failures(), 0u);
  EXPECT_EQ(StreamedBytes(), (std::vector<uint8_t>{254, 0, 0, 0, 63, 0, 100, 50, 25, 0, 0, 0}));
}

TEST_F(KeyboardStreamTest, OnlyModes29And30StreamAndLedCountIsCappedAt170) {
  std::vector<uint8_t> keyLedMap(170);
  for (size_t i = 0; i < keyLedMap.size(); ++i) keyLedMap[i] = static_cast<uint8_t>(i);
  KeyboardFrameState state;
  state.keyLedMap = keyLedMap;
  state.ledCount = 250;
  state.mode = 28;
  PushKeyboardLightFrame(frame_, {}, state, *sender_);
  state.controlLight = 0;
  state.mode = 30;
  PushKeyboardLightFrame(frame_, {}, state, *sender_);
  state.controlLight = 1;
  PushKeyboardLightFrame(frame_, {}, state, *sender_);
  ASSERT_TRUE(AwaitAttempts(*sender_, 1));
  EXPECT_EQ(StreamedBytes().size(), 510u);
  EXPECT_EQ(sender_->Attempts(), 1u);
}

TEST_F(KeyboardStreamTest, AFailedStreamHoldsFramesBackFor200MsWithoutBlocking) {
  testsupport::FakeClockScope clock;
  testsupport::TraceCapture trace;
  const std::vector<uint8_t> keyLedMap = {0};
  KeyboardFrameState state;
  state.mode = 29;
  state.ledCount = 1;
  state.keyLedMap = keyLedMap;
  device_->FailWrites(1);
  PushKeyboardLightFrame(frame_, {}, state, *sender_);
  ASSERT_TRUE(AwaitAttempts(*sender_, 1));
  EXPECT_EQ(sender_->Failures(), 1u);
  EXPECT_TRUE(trace.Contains("light frame not sent"));
  for (int t = 0; t < 19; ++t) {
    clock.AdvanceWithoutDispatch(10);
    const auto before = std::chrono::steady_clock::now();
    PushKeyboardLightFrame(frame_, {}, state, *sender_);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  }
  EXPECT_EQ(sender_->Attempts(), 1u);
  EXPECT_TRUE(StreamedBytes().empty());
  clock.AdvanceWithoutDispatch(10);  // 200 ms after the failure
  PushKeyboardLightFrame(frame_, {}, state, *sender_);
  ASSERT_TRUE(AwaitAttempts(*sender_, 2));
  EXPECT_EQ(sender_->Failures(), 1u);
  EXPECT_EQ(StreamedBytes().size(), 3u);
}

TEST(KeyboardStreamFrame, BufferIsZeroedAndSlotsPastTheMapStayDark) {
  LedFrame frame;
  frame.Resize(3);
  frame.SetColor(0, {255, 255, 255, 255});
  frame.SetColor(2, {255, 255, 255, 255});
  const std::vector<uint8_t> keyLedMap = {169, 170};  // LED 2 has no map entry
  KeyboardFrameState state;
  state.keyLedMap = keyLedMap;
  state.ledCount = 170;
  uint8_t buffer[kKeyboardFrameBytes];
  std::memset(buffer, 0xAA, sizeof buffer);
  EXPECT_EQ(BuildKeyboardStreamFrame(frame, state, buffer), 510u);
  EXPECT_EQ(buffer[3 * 169], 254);
  for (size_t i = 0; i < 3 * 169; ++i) ASSERT_EQ(buffer[i], 0) << i;
  EXPECT_EQ(buffer[510], 0);
}

// The change count moves with every write that changes an LED, and only then.
TEST(LedFrameChanges, CountOnlyWritesThatChangeAnLed) {
  LedFrame frame;
  frame.Resize(2);
  struct Case {
    const char* what;
    std::function<void()> write;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"a new colour", [&] { frame.Set(0, 0xFF112233u); }, true},
      {"the same colour", [&] { frame.Set(0, 0xFF112233u); }, false},
      {"out of range", [&] { frame.Set(2, 0xFF445566u); }, false},
      {"a new level", [&] { frame.SetLevel(0, 0x80); }, true},
      {"the same level", [&] { frame.SetLevel(0, 0x80); }, false},
      {"new red, green and blue", [&] { frame.SetRgb(1, 1, 2, 3); }, true},
      {"the same red, green and blue", [&] { frame.SetRgb(1, 1, 2, 3); }, false},
      {"cleared", [&] { frame.Clear(); }, true},
      {"resized", [&] { frame.Resize(3); }, true},
  };
  for (const Case& c : cases) {
    const uint64_t before = frame.Changes();
    c.write();
    EXPECT_EQ(frame.Changes() != before, c.moves) << c.what;
  }
}

}  // namespace
