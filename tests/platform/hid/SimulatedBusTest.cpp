#include "platform/hid/SimulatedBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/clock/FakeClock.h"
#include "tests/platform/hid/DescriptorBytes.h"

namespace {

using platform::hid::HidHandle;
using platform::hid::kInfinite;
using platform::hid::SimulatedBus;
using platform::hid::TransferResult;
using platform::hid::TransferStatus;

// Answers every written report with the same bytes, byte 7 set to 0x5A.
class EchoEndpoint final : public SimulatedBus::Endpoint {
 public:
  explicit EchoEndpoint(SimulatedBus& bus) : bus_(bus) {}
  void OnHostReport(int id, size_t, std::span<const uint8_t> report) override {
    std::vector<uint8_t> reply(report.begin(), report.end());
    if (reply.size() > 7) reply[7] = 0x5A;
    bus_.SendInputReport(id, reply);
  }

 private:
  SimulatedBus& bus_;
};

class SimulatedBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetCurrentClock(&clock_);
    auto id = bus_.Plug({0x320F, 0x505B, 0x0105, 1, hidtest::kVendorInterface, &echo_});
    ASSERT_TRUE(id);
    id_ = *id;
  }
  void TearDown() override { platform::SetCurrentClock(previous_); }

  std::unique_ptr<HidHandle> OpenCollection(size_t index) {
    auto paths = bus_.PathsOf(id_);
    auto handle = bus_.Open(paths.at(index), {true, true, false});
    EXPECT_TRUE(handle);
    return handle ? std::move(*handle) : nullptr;
  }

  // Waits (without sleeping on the clock under test) until a reader blocks.
  void AwaitWaitingReader() {
    while (bus_.WaitingReaders() == 0) std::this_thread::yield();
  }

  platform::FakeClock clock_;
  platform::Clock* previous_ = nullptr;
  SimulatedBus bus_;
  EchoEndpoint echo_{bus_};
  int id_ = 0;
};

TEST_F(SimulatedBusTest, ListsCollectionsAndForgetsAnUnpluggedDevice) {
  auto paths = bus_.Enumerate();
  ASSERT_TRUE(paths);
  ASSERT_EQ(paths->size(), 4u);
  EXPECT_EQ(paths->at(3).substr(0, 38), "hid#vid_320f&pid_505b&mi_01&col04#sim1");
  EXPECT_TRUE(bus_.IsPresent(paths->at(3)));

  bus_.Unplug(id_);
  EXPECT_TRUE(bus_.Enumerate()->empty());
  EXPECT_FALSE(bus_.IsPresent(paths->at(3)));
  bus_.Replug(id_);
  // Back under a new device name: the old path names a gone device.
  EXPECT_FALSE(bus_.IsPresent(paths->at(3)));
  EXPECT_FALSE(bus_.Open(paths->at(3), {}));
  EXPECT_TRUE(bus_.Open(bus_.PathsOf(id_).at(3), {}));
}

TEST_F(SimulatedBusTest, EachHandleGetsOnlyItsCollectionsReports) {
  auto vendor = OpenCollection(3);
  auto consumer = OpenCollection(2);
  bus_.SendInputReport(id_, std::vector<uint8_t>{3, 0x01, 0x04});
  bus_.SendInputReport(id_, std::vector<uint8_t>{4, 0x42});
  uint8_t buffer[64];
  TransferResult got = consumer->Read(buffer, sizeof buffer, 0);
  ASSERT_EQ(got.status, TransferStatus::Ok);
  EXPECT_EQ(got.count, 3u);
  EXPECT_EQ(buffer[2], 0x04);
  got = vendor->Read(buffer, sizeof buffer, 0);
  ASSERT_EQ(got.status, TransferStatus::Ok);
  EXPECT_EQ(got.count, 64u);
  EXPECT_EQ(buffer[1], 0x42);
  EXPECT_EQ(buffer[2], 0);
  EXPECT_EQ(consumer->Read(buffer, sizeof buffer, 0).status, TransferStatus::TimedOut);
}

TEST_F(SimulatedBusTest, AFullRingDropsNewReports) {
  auto vendor = OpenCollection(3);
  for (int i = 0; i < 70; ++i) {
    bus_.SendInputReport(id_, std::vector<uint8_t>{4, static_cast<uint8_t>(i)});
  }
  uint8_t buffer[64];
  int read = 0;
  while (vendor->Read(buffer, sizeof buffer, 0).status == TransferStatus::Ok) {
    EXPECT_EQ(buffer[1], read);
    ++read;
  }
  EXPECT_EQ(read, 63);
}

TEST_F(SimulatedBusTest, WritesReachTheDeviceUnlessMadeToFail) {
  auto vendor = OpenCollection(3);
  std::vector<uint8_t> request(64, 0);
  request[0] = 4;
  request[3] = 0x05;
  bus_.FailWrites(id_, 1);
  EXPECT_EQ(vendor->Write(request.data(), request.size()).status, TransferStatus::Failed);
  ASSERT_EQ(vendor->Write(request.data(), request.size()).status, TransferStatus::Ok);
  uint8_t reply[64];
  ASSERT_EQ(vendor->Read(reply, sizeof reply, 0).status, TransferStatus::Ok);
  EXPECT_EQ(reply[3], 0x05);
  EXPECT_EQ(reply[7], 0x5A);
}

TEST_F(SimulatedBusTest, TimedReadEndsWhenTheClockReachesItsTimeOut) {
  auto vendor = OpenCollection(3);
  uint64_t start = clock_.NowMs();
  auto reader = std::async(std::launch::async, [&] {
    uint8_t buffer[64];
    TransferResult result = vendor->Read(buffer, sizeof buffer, 1000);
    return std::pair(result.status, clock_.NowMs() - start);
  });
  AwaitWaitingReader();
  clock_.Advance(999);
  EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
  clock_.Advance(1);
  auto [status, elapsed] = reader.get();
  EXPECT_EQ(status, TransferStatus::TimedOut);
  EXPECT_EQ(elapsed, 1000u);
}

TEST_F(SimulatedBusTest, LateReportIsReadOnceDueAndDiscardLeavesItInFlight) {
  auto vendor = OpenCollection(3);
  bus_.SendInputReport(id_, std::vector<uint8_t>{4, 0x01});
  bus_.SendInputReport(id_, std::vector<uint8_t>{4, 0x02}, clock_.NowMs() + 300);
  vendor->DiscardInput();  // drops the first; the second is still on its way
  uint8_t buffer[64];
  EXPECT_EQ(vendor->Read(buffer, sizeof buffer, 0).status, TransferStatus::TimedOut);
  clock_.Advance(300);
  ASSERT_EQ(vendor->Read(buffer, sizeof buffer, 0).status, TransferStatus::Ok);
  EXPECT_EQ(buffer[1], 0x02);
}

TEST_F(SimulatedBusTest, CancelAndUnplugEndAnInfiniteReadAtOnce) {
  struct Case {
    const char* name;
    bool unplug;
    TransferStatus expected;
  };
  for (const Case& c : {Case{"cancel", false, TransferStatus::Cancelled},
                        Case{"unplug", true, TransferStatus::Failed}}) {
    SCOPED_TRACE(c.name);
    bus_.Replug(id_);
    auto vendor = OpenCollection(3);
    auto reader = std::async(std::launch::async, [&] {
      uint8_t buffer[64];
      return vendor->Read(buffer, sizeof buffer, kInfinite).status;
    });
    AwaitWaitingReader();
    if (c.unplug) {
      bus_.Unplug(id_);
    } else {
      vendor->Cancel();
    }
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(reader.get(), c.expected);
  }
}

}  // namespace
