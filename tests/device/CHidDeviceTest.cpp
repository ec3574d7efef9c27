#include "device/CHidDevice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/hid/HidrawBus.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimDevice.h"

namespace {

using platform::hid::SimulatedBus;
using sim::SimDevice;

class HidDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = platform::hid::SetCurrentHidBus(&bus_); }
  void TearDown() override { platform::hid::SetCurrentHidBus(previous_); }

  std::unique_ptr<SimDevice> PlugKeyboard(uint16_t productId = 0x505B) {
    auto device = std::make_unique<SimDevice>(
        bus_, SimDevice::Identity{0x320F, productId, 0, 0x0105, 1, &sim::kVendorInterfaceDescriptor,
                                  true, "keyboard"});
    EXPECT_TRUE(device->Plug());
    return device;
  }

  SimulatedBus bus_;
  platform::hid::HidBus* previous_ = nullptr;
};

TEST_F(HidDeviceTest, ListsEveryPresentInterfaceInOrder) {
  CHidDevice hid;
  EXPECT_TRUE(hid.EnumerateDevices());
  EXPECT_EQ(hid.NextDevicePath(), nullptr);

  auto first = PlugKeyboard(0x505B);
  auto second = PlugKeyboard(0x7074);
  ASSERT_TRUE(hid.EnumerateDevices());
  std::vector<std::string> listed;
  while (const char* path = hid.NextDevicePath()) listed.push_back(path);
  // Two devices of a boot interface and four collections each: ten paths.
  ASSERT_EQ(listed.size(), 10u);
  EXPECT_EQ(listed[0], first->CablePaths()[0]);
  EXPECT_EQ(listed[3], first->CablePaths()[3]);
  EXPECT_EQ(listed[8], second->CablePaths()[3]);
  hid.FreeDeviceList();
  EXPECT_EQ(hid.NextDevicePath(), nullptr);

  EXPECT_TRUE(CHidDevice::IsDevicePresent(listed[3]));
  first->Unplug();
  EXPECT_FALSE(CHidDevice::IsDevicePresent(listed[3]));
  ASSERT_TRUE(hid.EnumerateDevices());
  size_t left = 0;
  while (hid.NextDevicePath() != nullptr) ++left;
  EXPECT_EQ(left, 5u);
}

TEST_F(HidDeviceTest, OpenDescribesTheCollection) {
  auto keyboard = PlugKeyboard();
  CHidDevice hid;
  EXPECT_FALSE(hid.OpenHidDevice("hid#vid_320f&pid_505b&mi_01&col04#sim9#SIM:320F:505B.0009", true,
                                 true, true, false));
  EXPECT_FALSE(hid.IsOpen());

  ASSERT_TRUE(hid.OpenHidDevice(keyboard->CablePaths()[3], true, true, true, false));
  EXPECT_EQ(hid.GetUsagePage(), 0xFF1C);
  EXPECT_EQ(hid.GetUsage(), 0x92);
  EXPECT_EQ(hid.GetCaps().inputReportByteLength, 64);
  EXPECT_EQ(hid.GetCaps().outputReportByteLength, 64);
  EXPECT_EQ(hid.GetAttributes().vendorId, 0x320F);
  EXPECT_EQ(hid.GetAttributes().productId, 0x505B);
  EXPECT_EQ(hid.GetVersionNumber(), 0x0105);
  EXPECT_EQ(hid.GetInterfaceNumber(), 1u);
  EXPECT_EQ(hid.GetCollectionNumber(), 4u);

  // Opening another path closes the first handle.
  ASSERT_TRUE(hid.OpenHidDevice(keyboard->CablePaths()[2], true, false, true, false));
  EXPECT_EQ(hid.GetUsagePage(), 0x0C);
  EXPECT_EQ(hid.GetCollectionNumber(), 3u);
  ASSERT_EQ(hid.GetInputItemCount(), 1u);
  const HidDataItem& item = hid.GetInputItems()[0];
  EXPECT_TRUE(item.isButton);
  EXPECT_EQ(item.usageCapacity, 1u);
  EXPECT_EQ(item.reportId, 3u);
}

TEST_F(HidDeviceTest, ParseInputUsagesDecodesOnlyItsOwnReports) {
  auto keyboard = PlugKeyboard();
  CHidDevice hid;
  ASSERT_TRUE(hid.OpenHidDevice(keyboard->CablePaths()[2], true, true, true, false));
  HidDataItem* items = hid.GetInputItems();
  const uint8_t notification[3] = {3, 0x01, 0x04};
  ASSERT_TRUE(CHidDevice::ParseInputUsages(notification, 3, HidReportType::Input, items, 1,
                                           hid.GetPreparsedData()));
  EXPECT_TRUE(items[0].hasData);
  EXPECT_EQ(items[0].usages[0], 0x401);

  const uint8_t otherId[3] = {4, 0x12, 0x05};
  EXPECT_TRUE(CHidDevice::ParseInputUsages(otherId, 3, HidReportType::Input, items, 1,
                                           hid.GetPreparsedData()));
  EXPECT_EQ(items[0].usages[0], 0x401);
  const uint8_t tooLong[4] = {3, 0x12, 0x05, 0};
  EXPECT_FALSE(CHidDevice::ParseInputUsages(tooLong, 4, HidReportType::Input, items, 1,
                                            hid.GetPreparsedData()));
  EXPECT_EQ(items[0].usages[0], 0x401);
  const uint8_t released[3] = {3, 0, 0};
  EXPECT_TRUE(CHidDevice::ParseInputUsages(released, 3, HidReportType::Input, items, 1,
                                           hid.GetPreparsedData()));
  EXPECT_EQ(items[0].usages[0], 0);
}

// Reads forever on one thread, closes from another: the read ends at once,
// and after a reopen nothing is left cancelled.
void CloseEndsInfiniteRead(CHidDevice& hid, const std::function<bool()>& reopen,
                           const std::function<void()>& waitUntilBlocked,
                           const std::function<void()>& sendReport) {
  auto reader = std::async(std::launch::async, [&] {
    uint8_t buffer[64];
    uint32_t count = 99;
    int ok = hid.ReadReport(buffer, sizeof buffer, &count, HID_INFINITE);
    return std::pair(ok, count);
  });
  waitUntilBlocked();
  hid.CloseHidDevice();
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto [ok, count] = reader.get();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(hid.IsOpen());

  ASSERT_TRUE(reopen());
  sendReport();
  uint8_t buffer[64];
  uint32_t count2 = 0;
  EXPECT_EQ(hid.ReadReport(buffer, sizeof buffer, &count2, 1000), 1);
  EXPECT_EQ(count2, 64u);
}

TEST_F(HidDeviceTest, CloseFromAnotherThreadEndsAnInfiniteReadOnTheSimulatedBus) {
  auto keyboard = PlugKeyboard();
  CHidDevice hid;
  std::string path = keyboard->CablePaths()[3];
  ASSERT_TRUE(hid.OpenHidDevice(path, true, true, true, false));
  CloseEndsInfiniteRead(
      hid, [&] { return hid.OpenHidDevice(path, true, true, true, false); },
      [&] {
        while (bus_.WaitingReaders() == 0) std::this_thread::yield();
      },
      [&] {
        bus_.SendInputReport(keyboard->cableInterfaceId(), std::vector<uint8_t>{4, 1});
      });
}

// Opens every path on one end of a SOCK_SEQPACKET pair, as if it were a
// hidraw node; the test holds the other end.
class SocketPairBus final : public platform::hid::HidBus {
 public:
  ~SocketPairBus() override {
    if (device_ >= 0) close(device_);
  }
  platform::Result<std::vector<std::string>> Enumerate() override {
    return std::vector<std::string>{kPath};
  }
  platform::Result<std::unique_ptr<platform::hid::HidHandle>> Open(
      std::string_view, const platform::hid::OpenOptions&) override {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
      return platform::Fail("socketpair");
    }
    if (device_ >= 0) close(device_);
    device_ = ends[1];
    auto descriptor = platform::hid::ParseReportDescriptor(sim::kVendorInterfaceDescriptor);
    return platform::hid::AdoptHidrawNode(ends[0], {0x320F, 0x505B, 0x0105},
                                          descriptor->collections[3], true);
  }
  bool IsPresent(std::string_view) override { return true; }
  void Send(const std::vector<uint8_t>& report) {
    ASSERT_EQ(write(device_, report.data(), report.size()), static_cast<ssize_t>(report.size()));
  }

  static constexpr const char* kPath = "hid#vid_320f&pid_505b&mi_01&col04#hidraw7#fake";

 private:
  int device_ = -1;
};

TEST(HidDeviceHidrawTest, CloseFromAnotherThreadEndsAnInfiniteReadOnAHidrawNode) {
  SocketPairBus bus;
  auto* previous = platform::hid::SetCurrentHidBus(&bus);
  {
    CHidDevice hid;
    ASSERT_TRUE(hid.OpenHidDevice(SocketPairBus::kPath, true, true, true, false));
    EXPECT_EQ(hid.GetCollectionNumber(), 4u);
    CloseEndsInfiniteRead(
        hid, [&] { return hid.OpenHidDevice(SocketPairBus::kPath, true, true, true, false); },
        // The read may not have reached poll yet; the close's cancel ends it either way.
        [] {},
        [&] {
          bus.Send({4, 1, 2, 3});
        });
  }
  platform::hid::SetCurrentHidBus(previous);
}

}  // namespace
