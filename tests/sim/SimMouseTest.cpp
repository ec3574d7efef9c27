#include "sim/SimMouse.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <vector>

#include "device/CHidTransport.h"
#include "device/mouse/MouseParameterBlock.h"
#include "platform/clock/FakeClock.h"
#include "sim/SimulatedDevices.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/TempFolder.h"

namespace {

using sim::SimMouse;
using sim::SimulatedKind;

// The simulated-device mode's mouse on its cable and its receiver, with a
// state folder.
class SimMouseTest : public ::testing::Test {
 protected:
  SimMouse& Open(int link) {
    auto* mouse = dynamic_cast<SimMouse*>(devices_.Find(SimulatedKind::Mouse));
    EXPECT_NE(mouse, nullptr);
    transport_.CloseInterfaces();
    CHidDevice& side = link == 2 ? transport_.receiverInterface : transport_.cableInterface;
    auto paths = link == 2 ? mouse->ReceiverPaths() : mouse->CablePaths();
    EXPECT_TRUE(side.OpenHidDevice(paths.at(3), true, true, true, false));
    transport_.open = 1;
    transport_.SetLinkMode(link);
    return *mouse;
  }
  Json::Value State() const { return JsonFileHelper::ReadJsonFile(folder_.str() + "mouse.json"); }

  platform::FakeClock clock_;
  testsupport::TempFolder folder_;
  sim::SimulatedDevices devices_{{SimulatedKind::Mouse, SimulatedKind::MouseReceiver},
                                 folder_.str()};
  CHidTransport transport_;
};

TEST_F(SimMouseTest, InformationBlockDefaultsAndSetValues) {
  SimMouse& mouse = Open(1);
  uint8_t info[34] = {};
  ASSERT_EQ(transport_.ReadDeviceInfo(info), HID_OK);
  EXPECT_EQ(info[5], 11);
  EXPECT_EQ(info[6], 32);
  EXPECT_NE(info[9] | info[10] << 8, 0x3325);
  EXPECT_EQ(info[11], 100);
  EXPECT_EQ(info[14] | info[15] << 8, 200);

  mouse.SetInfo({20, 16, 0x3325, 50, 300, 100});
  ASSERT_EQ(transport_.ReadDeviceInfo(info), HID_OK);
  const std::vector<uint8_t> got(info + 5, info + 16);
  EXPECT_EQ(got, (std::vector<uint8_t>{20, 16, 0, 0, 0x25, 0x33, 50, 0x2C, 0x01, 100, 0}));
}

TEST_F(SimMouseTest, ReceiverTakesTwentyFourBytesPerReport) {
  Open(2);
  // The transport chunks 71 bytes into 24, 24, 23 through the receiver.
  std::vector<uint8_t> block(kMouseParameterBlockSize);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(transport_.WriteParameterBlock(block.data(), 71, 128), HID_OK);
  std::vector<uint8_t> back(71);
  EXPECT_EQ(transport_.ReadParameterBlock(back.data(), 71, 128), HID_OK);
  EXPECT_EQ(back, block);

  // A cable-sized chunk through the receiver is refused.
  transport_.chunkSize = CHidTransport::kCableChunk;
  EXPECT_EQ(transport_.ReadParameterBlock(back.data(), 56, 0), HID_ERR_STATUS_FF);
}

TEST_F(SimMouseTest, LinkQueryAndOutOfRange) {
  SimMouse& mouse = Open(2);
  EXPECT_TRUE(transport_.QueryLink());
  mouse.SetInRange(false);
  EXPECT_FALSE(transport_.QueryLink());
  uint8_t info[34] = {};
  EXPECT_EQ(transport_.ReadDeviceInfo(info), HID_ERR_LINK_LOST);
  mouse.SetInRange(true);
  EXPECT_EQ(transport_.ReadDeviceInfo(info), HID_OK);
}

TEST_F(SimMouseTest, StateFileDecodesTheParameterSlots) {
  SimMouse& mouse = Open(1);
  MouseParameterBlock block{};
  block[MBP_MODE] = 0x13;
  block[MBP_REPORT_RATE] = 3;
  block[MBP_STAGES + 9 + 2] = 0x34;  // stage 1 DPI X
  block[MBP_STAGES + 9 + 3] = 0x01;
  block[MBP_SCREEN_WIDTH] = 0x80;
  block[MBP_SCREEN_WIDTH + 1] = 0x07;
  ASSERT_EQ(transport_.WriteParameterBlock(block.data(), 71, 2 * 128), HID_OK);
  mouse.SetCurrentProfile(2);
  ASSERT_EQ(transport_.BeginSession(), HID_OK);  // any request rewrites the state

  EXPECT_EQ(mouse.ParameterSlot(2), std::vector<uint8_t>(block.begin(), block.end()));
  const Json::Value state = State();
  EXPECT_EQ(JsonInt(state, "CurrentProfile"), 2);
  const Json::Value& slot = JsonItem(JsonMember(state, "ParameterBlocks"), 2);
  EXPECT_EQ(JsonInt(slot, "Mode"), 0x13);
  EXPECT_EQ(JsonInt(slot, "ReportRate"), 3);
  EXPECT_EQ(JsonInt(JsonItem(JsonMember(slot, "Stages"), 1), "DPIX"), 0x134);
  EXPECT_EQ(JsonInt(slot, "ScreenWidth"), 1920);
  EXPECT_EQ(JsonString(state, "KeyTable").size(), 11u * 3 * 2);
}

}  // namespace
