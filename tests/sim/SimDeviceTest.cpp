#include "sim/SimDevice.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/CHidDevice.h"
#include "device/CHidTransport.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "sim/SimDescriptors.h"
#include "sim/SimulateSetting.h"
#include "sim/SimulatedDevices.h"
#include "storage/JsonFileHelper.h"
#include "tests/sim/RequestLogFile.h"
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
  std::vector<K> every;  // "all": each row of the model table
  for (size_t row = 0; row < ModelsInUse().size(); ++row) every.push_back(K(row));
  struct Case {
    const char* value;
    std::vector<K> kinds;
    bool tracesUnknown;
  };
  const Case cases[] = {
      {"all", every, false},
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

// A device streamed to for hours keeps only its newest requests in memory.
TEST(SimDeviceMemoryTest, KeepsTheNewestRequests) {
  SimulatedBus bus;
  SimDevice device(bus, {0x320F, 0x7074, 0, 0x0100, 1, &sim::kVendorInterfaceDescriptor, false,
                         "mouse"});
  ASSERT_TRUE(device.Plug());
  std::vector<uint8_t> read(64, 0);
  read[0] = 4;
  read[3] = 0x05;
  const size_t sent = SimDevice::kKeptRequests + 5;
  for (size_t i = 0; i < sent; ++i) {
    read[5] = static_cast<uint8_t>(i);
    read[6] = static_cast<uint8_t>(i >> 8);
    const unsigned sum = 0x05u + read[5] + read[6];
    read[1] = static_cast<uint8_t>(sum);
    read[2] = static_cast<uint8_t>(sum >> 8);
    device.OnHostReport(device.cableInterfaceId(), 0, read);
  }
  const std::vector<sim::SimRequest> kept = device.Requests();
  ASSERT_EQ(kept.size(), SimDevice::kKeptRequests);
  EXPECT_EQ(kept.front().offset, 5);
  EXPECT_EQ(kept.back().offset, static_cast<uint16_t>(sent - 1));
  EXPECT_EQ(kept.back().status, 0);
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

// Every request gets a numbered line of the log; the state file is written
// again only when a request changed what it shows, never for the live light
// frames or reads the music mode streams.
TEST_F(SimDeviceTest, RequestLogGrowsByALineAndStateFollowsChanges) {
  const std::string stateFile = state_.str() + "mouse.json";
  auto request = [](uint8_t command, uint16_t offset = 0, uint8_t length = 0) {
    std::vector<uint8_t> report = {4, 0, 0, command, length, static_cast<uint8_t>(offset),
                                   static_cast<uint8_t>(offset >> 8)};
    report.resize(64, 0);
    for (size_t i = 8; i < 8u + length; ++i) report[i] = static_cast<uint8_t>(i);
    unsigned sum = 0;
    for (size_t i = 3; i < 64; ++i) sum += report[i];
    report[1] = static_cast<uint8_t>(sum);
    report[2] = static_cast<uint8_t>(sum >> 8);
    return report;
  };
  Exchange(request(0x01));
  EXPECT_TRUE(JsonFileHelper::ReadJsonFile(stateFile)["InSession"].asBool());
  EXPECT_TRUE(JsonFileHelper::ReadJsonFile(stateFile)["Requests"].isNull());

  std::filesystem::remove(stateFile);
  Exchange(request(0x12, 0, 4));
  Exchange(request(0x05, 0x100, 6));
  std::vector<uint8_t> badChecksum = request(0x06, 0, 2);
  badChecksum[1] ^= 1;
  Exchange(badChecksum);
  EXPECT_FALSE(std::filesystem::exists(stateFile)) << "rewritten for a request that changed nothing";

  Exchange(request(0x02));
  EXPECT_FALSE(JsonFileHelper::ReadJsonFile(stateFile)["InSession"].asBool());
  std::filesystem::remove(stateFile);
  Exchange(request(0x02));
  EXPECT_FALSE(std::filesystem::exists(stateFile)) << "rewritten with the same text";

  const std::vector<Json::Value> log = simtest::ReadRequestLog(state_.str() + "mouse.requests");
  const int commands[] = {0x01, 0x12, 0x05, 0x06, 0x02, 0x02};
  ASSERT_EQ(log.size(), std::size(commands));
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i]["Index"].asUInt(), i);
    EXPECT_EQ(log[i]["Command"].asInt(), commands[i]);
    EXPECT_FALSE(log[i]["Receiver"].asBool());
  }
  EXPECT_EQ(log[1]["Data"].asString(), "08090a0b");
  EXPECT_EQ(log[2]["Offset"].asInt(), 0x100);
  EXPECT_EQ(log[2]["Length"].asInt(), 6);
  EXPECT_EQ(log[3]["Status"].asInt(), 0xFF);
  EXPECT_EQ(log[4]["Status"].asInt(), 0);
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
