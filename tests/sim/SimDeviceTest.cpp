#include "sim/SimDevice.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/CHidDevice.h"
#include "device/CHidTransport.h"
#include "sim/SimDescriptors.h"
#include "sim/SimulateSetting.h"
#include "sim/SimulatedDevices.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::hid::SimulatedBus;
using sim::SimDevice;
using sim::SimulatedKind;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SimulateSettingTest, WordsAllAndUnknowns) {
  using K = SimulatedKind;
  struct Case {
    const char* value;
    std::vector<K> kinds;
    bool tracesUnknown;
  };
  const Case cases[] = {
      {"all",
       {K::Keyboard, K::KeyboardReceiver, K::Mouse, K::MouseReceiver, K::MousePad, K::Headset},
       false},
      {"headset, keyboard", {K::Keyboard, K::Headset}, false},
      {"mouse-receiver,mouse-receiver", {K::MouseReceiver}, false},
      {"keyboard,printer", {K::Keyboard}, true},
      {"", {}, false},
      {"Keyboard", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testsupport::TraceCapture trace;
    EXPECT_EQ(sim::ParseSimulateSetting(c.value), c.kinds);
    EXPECT_EQ(trace.Contains("unknown device"), c.tracesUnknown);
  }
}

TEST(SimDescriptorsTest, MatchTheSysfsFixture) {
  const std::string root = TQ580_SYSFS_FIXTURE;
  EXPECT_EQ(ReadBytes(root + "/class/hidraw/hidraw1/device/report_descriptor"),
            sim::kVendorInterfaceDescriptor);
  EXPECT_EQ(ReadBytes(root + "/class/hidraw/hidraw0/device/report_descriptor"),
            sim::kBootKeyboardDescriptor);
  EXPECT_EQ(ReadBytes(root + "/class/hidraw/hidraw2/device/report_descriptor"),
            sim::kHeadsetDescriptor);
}

class SimDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devices_ = std::make_unique<sim::SimulatedDevices>(
        std::vector<SimulatedKind>{SimulatedKind::Mouse, SimulatedKind::MouseReceiver,
                                   SimulatedKind::Headset},
        state_.str());
    mouse_ = devices_->Find(SimulatedKind::Mouse);
    ASSERT_NE(mouse_, nullptr);
  }

  // A raw request on the mouse's command collection, and its reply.
  std::vector<uint8_t> Exchange(std::vector<uint8_t> request, bool viaReceiver = false) {
    auto paths = viaReceiver ? mouse_->ReceiverPaths() : mouse_->CablePaths();
    CHidDevice hid;
    EXPECT_TRUE(hid.OpenHidDevice(paths.at(3), true, true, true, false));
    uint32_t count = 0;
    EXPECT_EQ(hid.WriteReport(request.data(), static_cast<uint32_t>(request.size()), &count, 1000),
              1);
    std::vector<uint8_t> reply(64);
    EXPECT_EQ(hid.ReadReport(reply.data(), 64, &count, 1000), 1);
    return reply;
  }

  testsupport::TempFolder state_;
  std::unique_ptr<sim::SimulatedDevices> devices_;
  SimDevice* mouse_ = nullptr;
};

TEST_F(SimDeviceTest, MalformedRequestsAreLoggedAndRefused) {
  testsupport::TraceCapture trace;
  std::vector<uint8_t> badChecksum(64, 0);
  badChecksum[0] = 4;
  badChecksum[3] = 1;  // checksum should be 01 00
  std::vector<uint8_t> reply = Exchange(badChecksum);
  EXPECT_EQ(reply[3], 1);
  EXPECT_EQ(reply[7], 0xFF);
  EXPECT_FALSE(mouse_->InSession());

  std::vector<uint8_t> unknown(64, 0);
  unknown[0] = 4;
  unknown[3] = 0x42;
  unknown[1] = 0x42;
  reply = Exchange(unknown);
  EXPECT_EQ(reply[7], 0xFF);
  EXPECT_TRUE(trace.Contains("unknown command"));

  std::vector<uint8_t> wrongLength = {4, 1, 0, 1, 0};
  reply = Exchange(wrongLength);
  EXPECT_EQ(reply[7], 0xFF);
  auto requests = mouse_->Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) EXPECT_EQ(request.status, 0xFF);
}

TEST_F(SimDeviceTest, ReceiverSharesTheCableTwinsMemory) {
  CHidTransport cable;
  ASSERT_TRUE(cable.cableInterface.OpenHidDevice(mouse_->CablePaths()[3], true, true, true, false));
  cable.open = 1;
  cable.SetLinkMode(1);
  std::vector<uint8_t> block = {7, 7, 7, 1, 2, 3};
  ASSERT_EQ(cable.WriteParameterBlock(block.data(), 6, 0x100), 1);

  CHidTransport receiver;
  ASSERT_TRUE(receiver.receiverInterface.OpenHidDevice(mouse_->ReceiverPaths()[3], true, true, true,
                                                       false));
  receiver.open = 1;
  receiver.SetLinkMode(2);
  std::vector<uint8_t> back(6);
  ASSERT_EQ(receiver.ReadParameterBlock(back.data(), 6, 0x100), 1);
  EXPECT_EQ(back, block);
  EXPECT_TRUE(receiver.QueryLink());
  mouse_->SetInRange(false);
  EXPECT_FALSE(receiver.QueryLink());
  EXPECT_EQ(receiver.ReadParameterBlock(back.data(), 6, 0x100), HID_ERR_LINK_LOST);
}

TEST_F(SimDeviceTest, NotificationsDecodeOnTheConsumerCollection) {
  CHidDevice notify;
  ASSERT_TRUE(notify.OpenHidDevice(mouse_->CablePaths()[2], true, true, true, false));
  mouse_->EmitNotification(0x1103);
  uint32_t count = 0;
  ASSERT_EQ(
      notify.ReadReport(notify.GetInputReportBuffer(), notify.GetInputReportLength(), &count, 1000),
      1);
  ASSERT_TRUE(CHidDevice::ParseInputUsages(notify.GetInputReportBuffer(), count,
                                           HidReportType::Input, notify.GetInputItems(),
                                           notify.GetInputItemCount(), notify.GetPreparsedData()));
  EXPECT_EQ(notify.GetInputItems()[0].usages[0], 0x1103);
}

TEST_F(SimDeviceTest, StateFileFollowsEveryRequest) {
  std::vector<uint8_t> begin(64, 0);
  begin[0] = 4;
  begin[1] = 1;
  begin[3] = 1;
  Exchange(begin);
  Json::Value state = JsonFileHelper::ReadJsonFile(state_.str() + "mouse.json");
  EXPECT_EQ(state["Name"].asString(), "mouse");
  EXPECT_TRUE(state["InSession"].asBool());
  ASSERT_EQ(state["Requests"].size(), 1u);
  EXPECT_EQ(state["Requests"][0]["Command"].asInt(), 1);
  EXPECT_EQ(state["Requests"][0]["Status"].asInt(), 0);
}

TEST_F(SimDeviceTest, HeadsetPlugsItsOneConsumerInterface) {
  CHidDevice headset;
  ASSERT_TRUE(headset.EnumerateDevices());
  std::string found;
  while (const char* path = headset.NextDevicePath()) {
    if (std::string(path).find("vid_0c76&pid_1630") != std::string::npos) found = path;
  }
  ASSERT_EQ(found.rfind("hid#vid_0c76&pid_1630&mi_03#", 0), 0u) << found;
  ASSERT_TRUE(headset.OpenHidDevice(found, true, true, true, false));
  EXPECT_EQ(headset.GetCollectionNumber(), 0u);
  EXPECT_EQ(headset.GetUsagePage(), 0x0C);
  EXPECT_EQ(headset.GetCaps().outputReportByteLength, 64);
  uint8_t leds[17] = {0xFF};
  EXPECT_TRUE(headset.SetOutputReport(leds, sizeof leds));
}

}  // namespace
