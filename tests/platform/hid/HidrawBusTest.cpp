#include "platform/hid/HidrawBus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/hid/DescriptorBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::hid::AdoptHidrawNode;
using platform::hid::HidHandle;
using platform::hid::HidrawBus;
using platform::hid::ParseReportDescriptor;
using platform::hid::ReportDescriptor;
using platform::hid::TransferStatus;

std::string FixtureRoot() { return TQ580_SYSFS_FIXTURE; }

TEST(HidrawBusTest, FixtureTreeEnumeratesOnePathPerCollection) {
  testsupport::TraceCapture trace;
  HidrawBus bus(FixtureRoot(), "/nonexistent-dev");
  auto paths = bus.Enumerate();
  ASSERT_TRUE(paths);
  const std::vector<std::string> expected = {
      "hid#vid_320f&pid_505b&mi_00#hidraw0#0003:320F:505B.0001",
      "hid#vid_320f&pid_505b&mi_01&col01#hidraw1#0003:320F:505B.0002",
      "hid#vid_320f&pid_505b&mi_01&col02#hidraw1#0003:320F:505B.0002",
      "hid#vid_320f&pid_505b&mi_01&col03#hidraw1#0003:320F:505B.0002",
      "hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0002",
      "hid#vid_0c76&pid_1630&mi_03#hidraw2#0003:0C76:1630.0003",
      "hid#vid_046d&pid_b016#hidraw3#0005:046D:B016.0004",
  };
  EXPECT_EQ(*paths, expected);
  EXPECT_TRUE(trace.Contains("hidraw4 skipped"));

  // A second pass comes from the cache and gives the same list.
  auto again = bus.Enumerate();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, expected);
}

TEST(HidrawBusTest, PresenceChecksNodeAndDeviceNameWithoutOpening) {
  // The fixture's hidraw1 is character device 1:3, which /dev/null is.
  testsupport::TempFolder dev;
  std::filesystem::create_symlink("/dev/null", dev.path() / "hidraw1");
  HidrawBus bus(FixtureRoot(), dev.path().string());
  EXPECT_TRUE(bus.IsPresent("hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0002"));
  // The node now belongs to another device (a replug reuses node numbers).
  EXPECT_FALSE(bus.IsPresent("hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0009"));
  EXPECT_FALSE(bus.IsPresent("hid#vid_1234&pid_5678#hidraw4#0003:1234:5678.0005"));
  EXPECT_FALSE(bus.IsPresent("hid#vid_320f&pid_505b#../../etc#passwd"));
  EXPECT_FALSE(bus.IsPresent("not a path"));
}

// The node in /dev must be the character device sysfs names: missing, a plain
// file or another device number (a stale node) is not the device.
TEST(HidrawBusTest, PresenceNeedsTheNodeSysfsDescribes) {
  const std::string path = "hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0002";
  struct Case {
    const char* name;
    const char* target;  // symlink target; null: a plain file; "": nothing
  };
  for (const Case& c : {Case{"missing", ""}, Case{"plain file", nullptr},
                        Case{"other device", "/dev/zero"}}) {
    testsupport::TempFolder dev;
    if (c.target == nullptr)
      std::ofstream(dev.path() / "hidraw1") << "x";
    else if (*c.target != 0)
      std::filesystem::create_symlink(c.target, dev.path() / "hidraw1");
    HidrawBus bus(FixtureRoot(), dev.path().string());
    EXPECT_FALSE(bus.IsPresent(path)) << c.name;
  }
}

TEST(HidrawBusTest, OpenFailsWithTheReason) {
  HidrawBus bus(FixtureRoot(), "/nonexistent-dev");
  auto missing = bus.Open("hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0009", {});
  ASSERT_FALSE(missing);
  auto noNode = bus.Open("hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0002", {});
  ASSERT_FALSE(noNode);
  EXPECT_NE(noNode.error().message.find("/nonexistent-dev/hidraw1"), std::string::npos);
  auto noCollection = bus.Open("hid#vid_320f&pid_505b&mi_01&col05#hidraw1#0003:320F:505B.0002", {});
  ASSERT_FALSE(noCollection);
  EXPECT_EQ(noCollection.error().message, "no such collection");
}

// A node whose descriptor does not parse is listed (discovery sees it) but
// cannot be opened, so it is never claimed.
TEST(HidrawBusTest, BrokenDescriptorIsListedButNotOpened) {
  testsupport::TempFolder root;
  namespace fs = std::filesystem;
  fs::path device = root.path() / "devices/usb1/1-2/1-2:1.1/0003:320F:505B.0007";
  fs::create_directories(device / "hidraw/hidraw5");
  fs::create_directories(root.path() / "class/hidraw");
  std::ofstream(device / "uevent") << "HID_ID=0003:0000320F:0000505B\n";
  std::vector<uint8_t> truncated(hidtest::kVendorInterface.begin(),
                                 hidtest::kVendorInterface.begin() + 30);
  std::ofstream(device / "report_descriptor", std::ios::binary)
      .write(reinterpret_cast<const char*>(truncated.data()),
             static_cast<std::streamsize>(truncated.size()));
  std::ofstream(device.parent_path() / "bInterfaceNumber") << "01\n";
  fs::create_directory_symlink("../../../0003:320F:505B.0007", device / "hidraw/hidraw5/device");
  fs::create_directory_symlink(device / "hidraw/hidraw5", root.path() / "class/hidraw/hidraw5");

  testsupport::TraceCapture trace;
  HidrawBus bus(root.path().string(), root.str());
  auto paths = bus.Enumerate();
  ASSERT_TRUE(paths);
  ASSERT_EQ(paths->size(), 1u);
  EXPECT_EQ(paths->at(0), "hid#vid_320f&pid_505b&mi_01#hidraw5#0003:320F:505B.0007");
  EXPECT_TRUE(trace.Contains("report descriptor"));
  auto opened = bus.Open(paths->at(0), {});
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("report descriptor"), std::string::npos);
}

// A hidraw node played by one end of a SOCK_SEQPACKET pair: the test writes
// reports on the other end.
class FakeNode : public ::testing::Test {
 protected:
  void Adopt(const std::vector<uint8_t>& descriptorBytes, size_t collection) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
    auto parsed = ParseReportDescriptor(descriptorBytes);
    ASSERT_TRUE(parsed);
    handle_ = AdoptHidrawNode(ends[0], {0x320F, 0x505B, 0x0105}, parsed->collections[collection],
                              parsed->usesReportIds);
    device_ = ends[1];
  }
  void TearDown() override {
    handle_.reset();
    if (device_ >= 0) close(device_);
  }
  void Send(const std::vector<uint8_t>& report) {
    ASSERT_EQ(write(device_, report.data(), report.size()), static_cast<ssize_t>(report.size()));
  }

  std::unique_ptr<HidHandle> handle_;
  int device_ = -1;
};

TEST_F(FakeNode, ReadsOnlyItsCollectionsReportsPaddedToTheInputLength) {
  Adopt(hidtest::kVendorInterface, 3);
  Send({3, 0x01, 0x04});           // the consumer collection's: passed over
  Send({4, 0x04, 0xAA, 0x55, 7});  // short: padded to 64
  uint8_t buffer[64];
  auto result = handle_->Read(buffer, sizeof buffer, 1000);
  ASSERT_EQ(result.status, TransferStatus::Ok);
  EXPECT_EQ(result.count, 64u);
  EXPECT_EQ(buffer[0], 4);
  EXPECT_EQ(buffer[1], 4);
  EXPECT_EQ(buffer[4], 7);
  EXPECT_EQ(buffer[5], 0);
  EXPECT_EQ(buffer[63], 0);
}

TEST_F(FakeNode, ReportsWithoutIdsGetAZeroIdByte) {
  Adopt(hidtest::kBluetoothMouse, 0);
  Send({0x01, 0xFB, 0x07, 0xFF});
  uint8_t buffer[5] = {9, 9, 9, 9, 9};
  auto result = handle_->Read(buffer, sizeof buffer, 1000);
  ASSERT_EQ(result.status, TransferStatus::Ok);
  EXPECT_EQ(result.count, 5u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0, 1, 0xFB, 7, 0xFF}));
}

TEST_F(FakeNode, WritesGoOutWholeAndDiscardEmptiesTheQueue) {
  Adopt(hidtest::kVendorInterface, 3);
  std::vector<uint8_t> request(64, 0);
  request[0] = 4;
  request[3] = 1;
  auto written = handle_->Write(request.data(), request.size());
  ASSERT_EQ(written.status, TransferStatus::Ok);
  uint8_t got[128];
  EXPECT_EQ(read(device_, got, sizeof got), 64);
  EXPECT_EQ(got[3], 1);

  Send({4, 0x01});
  Send({4, 0x02});
  handle_->DiscardInput();
  Send({4, 0x03});
  uint8_t buffer[64];
  ASSERT_EQ(handle_->Read(buffer, sizeof buffer, 1000).status, TransferStatus::Ok);
  EXPECT_EQ(buffer[1], 3);
}

TEST_F(FakeNode, SilentNodeTimesOutAndGoneNodeFailsAtOnce) {
  Adopt(hidtest::kVendorInterface, 3);
  uint8_t buffer[64];
  auto silent = handle_->Read(buffer, sizeof buffer, 20);
  EXPECT_EQ(silent.status, TransferStatus::TimedOut);
  EXPECT_EQ(silent.count, 0u);
  close(device_);
  device_ = -1;
  EXPECT_EQ(handle_->Read(buffer, sizeof buffer, platform::hid::kInfinite).status,
            TransferStatus::Failed);
}

TEST_F(FakeNode, CancelFromAnotherThreadEndsAnInfiniteReadAtOnce) {
  Adopt(hidtest::kVendorInterface, 3);
  auto reader = std::async(std::launch::async, [this] {
    uint8_t buffer[64];
    return handle_->Read(buffer, sizeof buffer, platform::hid::kInfinite);
  });
  // Whether the cancel lands before or during the wait, the read ends.
  handle_->Cancel();
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reader.get().status, TransferStatus::Cancelled);
  uint8_t buffer[64];
  EXPECT_EQ(handle_->Read(buffer, sizeof buffer, 1000).status, TransferStatus::Cancelled);
}

}  // namespace
