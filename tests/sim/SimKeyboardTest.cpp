#include "sim/SimKeyboard.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <vector>

#include "device/CHidTransport.h"
#include "device/keys/KeyboardKeyPositionTable.h"
#include "platform/clock/FakeClock.h"
#include "sim/SimulatedDevices.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "tests/sim/RequestLogFile.h"
#include "tests/support/TempFolder.h"

namespace {

using sim::SimKeyboard;
using sim::SimulatedKind;

// The simulated-device mode's keyboard on both links, with a state folder.
class SimKeyboardTest : public ::testing::Test {
 protected:
  SimKeyboard& Open(int link) {
    auto* keyboard = dynamic_cast<SimKeyboard*>(devices_.Find(SimulatedKind::Keyboard));
    EXPECT_NE(keyboard, nullptr);
    transport_.CloseInterfaces();
    CHidDevice& side = link == 2 ? transport_.receiverInterface : transport_.cableInterface;
    auto paths = link == 2 ? keyboard->ReceiverPaths() : keyboard->CablePaths();
    EXPECT_TRUE(side.OpenHidDevice(paths.at(3), true, true, true, false));
    transport_.open = 1;
    transport_.SetLinkMode(link);
    return *keyboard;
  }
  Json::Value State() const {
    return JsonFileHelper::ReadJsonFile(folder_.str() + "keyboard.json");
  }

  platform::FakeClock clock_;
  testsupport::TempFolder folder_;
  sim::SimulatedDevices devices_{{SimulatedKind::Keyboard, SimulatedKind::KeyboardReceiver},
                                 folder_.str()};
  CHidTransport transport_;
};

TEST_F(SimKeyboardTest, FactoryTableInDeviceOrderWithItsLeds) {
  SimKeyboard& keyboard = Open(1);
  std::vector<bool> seen(126);
  for (int p = 0; p < 126; ++p) {
    const int key = SimKeyboard::KeyAtPosition(p);
    ASSERT_GE(key, 0);
    ASSERT_LT(key, 126);
    EXPECT_FALSE(seen[key]) << key;
    seen[key] = true;
  }
  EXPECT_EQ(SimKeyboard::KeyAtPosition(126), -1);

  transport_.SetBlockSize(170 * 3);
  std::vector<uint8_t> table(510), leds(170);
  ASSERT_EQ(transport_.ReadKeyTable(table.data()), HID_OK);
  ASSERT_EQ(transport_.ReadKeyLedTable(leds.data()), HID_OK);
  for (int p = 0; p < 170; ++p) {
    const int key = SimKeyboard::KeyAtPosition(p);
    const KeyAssignment want = key >= 0 ? KeyboardKeyPositionTable[key] : KeyAssignment{0x20, 0, 0};
    EXPECT_EQ((KeyAssignment{table[3 * p], table[3 * p + 1], table[3 * p + 2]}), want) << p;
    EXPECT_EQ(leds[p], key >= 0 ? SimKeyboard::LedOfKey(key) : 0xFF) << p;
    if (key == 75) {
      EXPECT_EQ(leds[p], 106);
    }
    if (key == 55) {
      EXPECT_EQ(leds[p], 107);
    }
  }
  const std::vector<uint8_t> stored = keyboard.LedTable();
  EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 170), leds);
}

TEST_F(SimKeyboardTest, KeyCountColoursAndControlLightOnBothLinks) {
  for (int link : {1, 2}) {
    SimKeyboard& keyboard = Open(link);
    keyboard.SetKeyCount(link == 1 ? 255 : 126);
    uint8_t info[34] = {};
    ASSERT_EQ(transport_.ReadDeviceInfo(info), HID_OK);
    EXPECT_EQ(info[5], link == 1 ? 255 : 126);

    // Colour memory is addressed by the 16-bit offset: page 127 is the last.
    const std::vector<uint8_t> colours = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(transport_.WriteKeyColors(colours.data(), 6, 127, 512), HID_OK);
    std::vector<uint8_t> back(6);
    ASSERT_EQ(transport_.ReadKeyColors(back.data(), 6, 127, 512), HID_OK);
    EXPECT_EQ(back, colours);
    EXPECT_EQ(keyboard.ColourMemory(127 * 512, 6), colours);

    const int before = keyboard.ControlLightCount();
    ASSERT_EQ(transport_.SendControlLight(), HID_OK);
    ASSERT_EQ(transport_.SendControlLight(), HID_OK);
    EXPECT_EQ(keyboard.ControlLightCount(), before + 2);
  }
}

TEST_F(SimKeyboardTest, StateShowsBlocksColourPagesAndTheLogTheRequests) {
  SimKeyboard& keyboard = Open(2);
  std::vector<uint8_t> block(34, 0);
  block[1] = 0x14;
  block[3] = 1;
  block[22] = 2;
  block[25] = 5;
  ASSERT_EQ(transport_.WriteParameterBlock(block.data(), 34, 33), HID_OK);  // profile 1
  const std::vector<uint8_t> profile = {1};
  ASSERT_EQ(transport_.WriteParameterBlock(profile.data(), 1, 0), HID_OK);
  const std::vector<uint8_t> colours = {9, 8, 7};
  ASSERT_EQ(transport_.WriteKeyColors(colours.data(), 3, 2, 512), HID_OK);
  ASSERT_EQ(transport_.SendControlLight(), HID_OK);

  const Json::Value state = State();
  EXPECT_EQ(JsonInt(state, "CurrentProfile"), 1);
  const Json::Value& one = JsonItem(JsonMember(state, "ParameterBlocks"), 1);
  EXPECT_EQ(JsonInt(one, "Mode"), 0x14);
  EXPECT_EQ(JsonInt(one, "Speed"), 1);
  EXPECT_EQ(JsonInt(one, "PollingRate"), 2);
  EXPECT_EQ(JsonInt(one, "CustomGroup"), 5);
  EXPECT_EQ(JsonString(one, "Raw").substr(0, 8), "00140001");
  EXPECT_EQ(JsonString(JsonMember(state, "ColourPages"), "2").substr(0, 6), "090807");
  EXPECT_TRUE(JsonMember(JsonMember(state, "ColourPages"), "0").isNull());
  EXPECT_EQ(JsonInt(state, "ControlLightCount"), 1);
  const std::vector<Json::Value> requests =
      simtest::ReadRequestLog(folder_.str() + "keyboard.requests");
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(JsonInt(requests.back(), "Command"), 0x1C);
  EXPECT_TRUE(JsonBool(requests.back(), "Receiver"));
  EXPECT_EQ(keyboard.Memory(33, 2), (std::vector<uint8_t>{0, 0x14}));
}

}  // namespace
