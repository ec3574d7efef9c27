#include <gtest/gtest.h>
#include <json/value.h>

#include <cstring>
#include <vector>

#include "device/CHidTransport.h"
#include "device/headset/HeadsetLedReport.h"
#include "platform/audiochip/AudioChipLibrary.h"
#include "platform/clock/FakeClock.h"
#include "sim/SimHeadset.h"
#include "sim/SimulatedDevices.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/TempFolder.h"

namespace {

using sim::SimulatedKind;

class SimLightingDeviceTest : public ::testing::Test {
 protected:
  CHidTransport& Open(sim::SimDevice& device) {
    EXPECT_TRUE(transport_.cableInterface.OpenHidDevice(device.CablePaths().back(), true, true,
                                                        true, false));
    transport_.open = 1;
    return transport_;
  }

  platform::FakeClock clock_;
  testsupport::TempFolder folder_;
  sim::SimulatedDevices devices_{{SimulatedKind::MousePad, SimulatedKind::Headset}, folder_.str()};
  CHidTransport transport_;
};

TEST_F(SimLightingDeviceTest, PadReadsItsFactoryBlockAndKeepsWrites) {
  auto* pad = dynamic_cast<sim::SimLightingDevice*>(devices_.Find(SimulatedKind::MousePad));
  ASSERT_NE(pad, nullptr);
  CHidTransport& transport = Open(*pad);
  std::vector<uint8_t> read(34);
  ASSERT_EQ(transport.ReadParameterBlock(read.data(), 34, 0), HID_OK);
  EXPECT_TRUE(std::equal(sim::SimLightingDevice::kFactoryBlock.begin(),
                         sim::SimLightingDevice::kFactoryBlock.end(), read.begin()));
  std::vector<uint8_t> block(21, 7);
  block[0] = 0;
  ASSERT_EQ(transport.WriteParameterBlock(block.data(), 21, 64), HID_OK);
  EXPECT_EQ(pad->Memory(64, 21), block);
  const Json::Value state = JsonFileHelper::ReadJsonFile(folder_.str() + "mousepad.json");
  EXPECT_EQ(JsonInt(JsonItem(JsonMember(state, "LightingBlock"), 1)), 0x02);
}

TEST_F(SimLightingDeviceTest, HeadsetKeepsLedRegistersPerBank) {
  auto* headset = dynamic_cast<sim::SimHeadset*>(devices_.Find(SimulatedKind::Headset));
  ASSERT_NE(headset, nullptr);
  CHidTransport& transport = Open(*headset);
  const uint8_t first[17] = {0xFF, 0x22, 0xAD, 1, 2, 3, 4, 5, 6, 7};
  const uint8_t second[17] = {0xFF, 0x44, 0xAD, 9, 9, 9, 9, 9, 9, 9};
  const uint8_t stray[17] = {0xFF, 0x33, 0xAD, 1};
  ASSERT_TRUE(transport.cableInterface.SetOutputReport(first, 17));
  ASSERT_TRUE(transport.cableInterface.SetOutputReport(second, 17));
  ASSERT_TRUE(transport.cableInterface.SetOutputReport(stray, 17));
  EXPECT_EQ(headset->LedRegister(0x22, 0xAD), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(headset->LedRegister(0x44, 0xAD), (std::vector<uint8_t>(7, 9)));
  EXPECT_EQ(headset->LedRegister(0x22, 0xAA), (std::vector<uint8_t>(7, 0)));
  EXPECT_EQ(headset->LedReportCount(), 3u);
  EXPECT_EQ(headset->MalformedLedReports(), 1u);
  ASSERT_EQ(headset->LedReports().size(), 3u);
  EXPECT_EQ(headset->LedReports()[0], std::vector<uint8_t>(first, first + 17));
}

}  // namespace

namespace {

TEST_F(SimLightingDeviceTest, HeadsetModeInstallsTheAudioChipWithItsWriteLog) {
  platform::audiochip::AudioChipLibrary* chip = platform::audiochip::LoadConfLib();
  ASSERT_NE(chip, nullptr);
  platform::audiochip::ConfLibDeviceInfo capture{};
  ASSERT_EQ(chip->GetDeviceById(platform::audiochip::kCaptureList, 0, &capture), 0);
  uint8_t value[platform::audiochip::kPropertyBufferSize] = {};
  const float level = 0.25f;
  std::memcpy(value, &level, sizeof level);
  const int32_t aux = -1;
  ASSERT_EQ(chip->PropertyControl(capture, "VolumeScalarControl", value, &aux,
                                  platform::audiochip::kPropertyWrite),
            0);
  const Json::Value state = JsonFileHelper::ReadJsonFile(folder_.str() + "audiochip.json");
  const Json::Value& write = JsonItem(JsonMember(state, "Writes"), 0);
  EXPECT_EQ(JsonString(write, "Name"), "VolumeScalarControl");
  EXPECT_EQ(JsonInt(write, "Aux"), -1);
  EXPECT_EQ(JsonString(write, "Value"), "0.25");
  EXPECT_EQ(JsonString(JsonMember(JsonMember(state, "Properties"), "Capture"), "VolumeScalarControl"),
            "0.25");
}

}  // namespace
