#include "sim/SimKeyDevice.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <vector>

#include "device/CHidTransport.h"
#include "platform/clock/FakeClock.h"
#include "sim/SimulatedDevices.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/TempFolder.h"

namespace {

using sim::SimKeyDevice;
using sim::SimulatedKind;

// The simulated keyboard and mouse of the simulated-device mode, a transport
// on the cable and the state folder.
class SimKeyDeviceTest : public ::testing::Test {
 protected:
  SimKeyDevice& Open(SimulatedKind kind) {
    auto* device = dynamic_cast<SimKeyDevice*>(devices_.Find(kind));
    EXPECT_NE(device, nullptr);
    transport_.CloseInterfaces();
    EXPECT_TRUE(transport_.cableInterface.OpenHidDevice(device->CablePaths().at(3), true, true,
                                                        true, false));
    transport_.open = 1;
    transport_.SetLinkMode(1);
    return *device;
  }
  Json::Value State(const char* name) const {
    return JsonFileHelper::ReadJsonFile(folder_.str() + name + ".json");
  }

  platform::FakeClock clock_;
  testsupport::TempFolder folder_;
  sim::SimulatedDevices devices_{{SimulatedKind::Keyboard, SimulatedKind::Mouse}, folder_.str()};
  CHidTransport transport_;
};

// AA 55, total, m, reserved, offsets, records: two records of one and zero events.
std::vector<uint8_t> TwoRecordImage() {
  return {0xAA, 0x55, 32, 0, 2,    0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
          20,   0,    28, 0,                                            // offsets
          1,    0,    0,  0, 0x64, 0, 0x81, 4,                          // one press
          0,    0,    0,  0};                                           // no events
}

TEST_F(SimKeyDeviceTest, KeyTablesKeepTheFactoryTableApart) {
  SimKeyDevice& keyboard = Open(SimulatedKind::Keyboard);
  uint8_t info[34] = {};
  ASSERT_EQ(transport_.ReadDeviceInfo(info), HID_OK);
  EXPECT_EQ(info[5], 126);
  transport_.SetBlockSize(378);
  std::vector<uint8_t> table(378, 0x33);
  ASSERT_EQ(transport_.WriteKeyTable(table.data(), 0), HID_OK);
  ASSERT_EQ(transport_.WriteSecondKeyTable(std::vector<uint8_t>(378, 0x44).data(), 0), HID_OK);
  std::vector<uint8_t> readBack(512);
  ASSERT_EQ(transport_.ReadKeyTable(readBack.data()), HID_OK);
  EXPECT_EQ(readBack[0], 0x20);
  EXPECT_EQ(readBack[2], 0x29);  // key 0's own assignment
  EXPECT_EQ(keyboard.ActiveKeyTable()[377], 0x33);
  EXPECT_EQ(keyboard.SecondKeyTable()[0], 0x44);

  const Json::Value state = State("keyboard");
  EXPECT_EQ(JsonString(state, "KeyTable"), std::string(756, '3'));
  EXPECT_EQ(JsonString(state, "FactoryKeyTable").substr(0, 6), "200029");
}

TEST_F(SimKeyDeviceTest, ImagesAreCheckedAndKeptDecoded) {
  SimKeyDevice& mouse = Open(SimulatedKind::Mouse);
  EXPECT_EQ(mouse.MacroSpace(), 32u * 128u);
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    int result;
    const char* error;
  };
  std::vector<uint8_t> badMagic = TwoRecordImage();
  badMagic[1] = 0x56;
  std::vector<uint8_t> badOffset = TwoRecordImage();
  badOffset[18] = 27;
  std::vector<uint8_t> shortTotal = TwoRecordImage();
  shortTotal[2] = 26;
  shortTotal.resize(26);
  std::vector<uint8_t> tooLarge = TwoRecordImage();
  tooLarge[3] = 0x20;  // 8222 bytes, past 4096
  const Case cases[] = {
      {"well formed", TwoRecordImage(), HID_OK, ""},
      {"bad magic", badMagic, HID_ERR_STATUS_FF, "bad magic"},
      {"record not where the previous ends", badOffset, HID_ERR_STATUS_FF, "record 1"},
      {"record past the total", shortTotal, HID_ERR_STATUS_FF, "past the total"},
      {"total past the memory", tooLarge, HID_ERR_STATUS_FF, "past the memory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transport_.WriteMacroData(c.image.data(), static_cast<uint32_t>(c.image.size())),
              c.result)
        << c.name;
    const SimKeyDevice::Image image = mouse.MacroImage();
    EXPECT_EQ(image.complete, c.result == HID_OK) << c.name;
    EXPECT_NE(image.error.find(c.error), std::string::npos) << c.name << ": " << image.error;
  }

  ASSERT_EQ(transport_.WriteShootData(TwoRecordImage().data(), 32), HID_OK);
  const Json::Value shoot = JsonMember(State("mouse"), "ShootImage");
  EXPECT_TRUE(JsonBool(shoot, "Complete"));
  const Json::Value& records = JsonMember(shoot, "Records");
  ASSERT_EQ(records.size(), 2u);
  const Json::Value& event = JsonItem(JsonItem(records, 0), 0);
  EXPECT_EQ(JsonInt(event, "Delay"), 100);
  EXPECT_TRUE(JsonBool(event, "Press"));
  EXPECT_EQ(JsonInt(event, "Type"), 1);
  EXPECT_EQ(JsonInt(event, "Button"), 4);
  EXPECT_EQ(JsonItem(records, 1).size(), 0u);
}

}  // namespace
