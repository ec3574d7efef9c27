#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "device/keyboard/KeyboardParameterCodec.h"
#include "device/keyboard/KeyboardParameterTransfer.h"
#include "tests/device/keyboard/SimKeyboardFixture.h"
#include "tests/support/TraceCapture.h"

namespace {

using testsupport::SimKeyboardLinkTest;

class KeyboardParameterTransferTest : public testsupport::SimKeyboardFixture {};

// Mode index i goes to the device as code i + 2; mode 5's code is 29 and
// mode 6's is 30, both known to the device only as its host mode.
const std::vector<int> kModeCodes = {2, 3, 4, 5, 6, 29, 30, 9};

// A device block with a distinct byte everywhere.
KeyboardParameterBlock DeviceBlock() {
  KeyboardParameterBlock block;
  std::iota(block.begin(), block.end(), uint8_t{100});
  block[KBP_MODE] = 4;  // mode index 2
  block[KBP_BRIGHTNESS] = 3;
  block[KBP_SPEED] = 0;
  return block;
}

LightInfo Lighting(uint8_t mode) {
  LightInfo light;
  light.SelectItem = mode;
  light.Light = 2;
  light.Speed = 1;
  light.Fx = 1;
  light.MultiColor = 1;
  light.Red = 10;
  light.Green = 20;
  light.Blue = 30;
  light.ZZCCLedMode = 3;
  light.CustomGroup = 7;
  return light;
}

// Repeat 9, RepeatDelay 2; Key6Flag 1, PollingRate 3; WFlag 1, WinFlag 1.
constexpr SystemStageWords kStages = {2u << 16 | 9u, 3u << 16 | 1u, 1u << 16 | 1u};

TEST(KeyboardParameterCodec, ReadTakesTheFieldsAndKeepsTheRest) {
  const KeyboardParameterBlock device = DeviceBlock();
  const KeyboardParameterReading reading = DecodeKeyboardParameters(device, 2, kModeCodes);
  EXPECT_EQ(reading.raw[KBP_PROFILE], 2);
  EXPECT_EQ(reading.mode, 2);
  EXPECT_EQ(reading.raw[KBP_MODE], 2);
  EXPECT_EQ(reading.speed, 4);  // device speed 0
  EXPECT_EQ(reading.brightness, 3);
  EXPECT_EQ(reading.raw[KBP_CLEARED], 0);
  EXPECT_EQ(reading.customGroup, device[KBP_CUSTOM_GROUP]);
  EXPECT_EQ(reading.wFlag, device[KBP_WFLAG]);
  EXPECT_EQ(reading.key6Flag, device[KBP_KEY6FLAG]);
  EXPECT_EQ(reading.winFlag, device[KBP_WINFLAG]);
  for (int at : {9, 15, 17, 22, 23, 24, 26, 33}) EXPECT_EQ(reading.raw[at], device[at]) << at;
}

TEST(KeyboardParameterCodec, OddDeviceValues) {
  struct Case {
    const char* name;
    uint8_t code, brightness, speed;
    uint8_t mode, wantBrightness, wantSpeed;
  } cases[] = {
      {"unknown code stays as index", 77, 1, 1, 77, 1, 3},
      {"host mode code stays", kHostStreamedModeCode, 1, 1, kHostStreamedModeCode, 1, 3},
      {"brightness above 4 taken as 4", 2, 200, 4, 0, 4, 0},
      {"speed above 4 never reads below 0", 2, 0, 253, 0, 0, 0},
  };
  for (const Case& c : cases) {
    testsupport::TraceCapture trace;
    KeyboardParameterBlock device{};
    device[KBP_MODE] = c.code;
    device[KBP_BRIGHTNESS] = c.brightness;
    device[KBP_SPEED] = c.speed;
    const KeyboardParameterReading reading = DecodeKeyboardParameters(device, 0, kModeCodes);
    EXPECT_EQ(reading.mode, c.mode) << c.name;
    EXPECT_EQ(reading.brightness, c.wantBrightness) << c.name;
    EXPECT_EQ(reading.speed, c.wantSpeed) << c.name;
    EXPECT_EQ(trace.Contains("taken as 4"), c.brightness > 4 || c.speed > 4) << c.name;
  }
}

TEST(KeyboardParameterCodec, WriteTakesLightingAndStagesOverTheLastRead) {
  const KeyboardParameterBlock raw = DecodeKeyboardParameters(DeviceBlock(), 3, kModeCodes).raw;
  const KeyboardParameterBlock sent =
      EncodeKeyboardParameters(raw, Lighting(1), kStages, 0, kModeCodes);
  const KeyboardParameterBlock want = {0,   3,   2,   3,   1,   1,   10,  20,  30,  109, 110, 111,
                                       112, 113, 114, 115, 0,   117, 3,   1,   1,   1,   3,   123,
                                       124, 7,   126, 127, 128, 129, 130, 131, 132, 133};
  EXPECT_EQ(sent, want);
}

TEST(KeyboardParameterCodec, ModeCodesOnTheWay) {
  struct Case {
    const char* name;
    uint8_t mode;
    uint8_t code;
  } cases[] = {
      {"index to code", 0, 2},
      {"code 29 goes as host mode", 5, kHostStreamedModeCode},
      {"code 30 goes as host mode", 6, kHostStreamedModeCode},
      {"index outside the table goes as itself", 40, 40},
      {"index 29 outside the table is the host mode too", 29, kHostStreamedModeCode},
  };
  for (const Case& c : cases) {
    testsupport::TraceCapture trace;
    const KeyboardParameterBlock sent =
        EncodeKeyboardParameters({}, Lighting(c.mode), kStages, 0, kModeCodes);
    EXPECT_EQ(sent[KBP_MODE], c.code) << c.name;
    EXPECT_EQ(trace.Contains("no device code"), c.mode >= kModeCodes.size()) << c.name;
  }
}

// Against the simulator on both links: the block goes out and comes back.
TEST_P(SimKeyboardLinkTest, RoundTripKeepsWhatTheProgramDoesNotSet) {
  // Hardware profile 2: its block starts at 66; profile 0 writes at 0.
  const KeyboardParameterBlock device = DeviceBlock();
  keyboard_->SetMemory(0, std::vector<uint8_t>{2});
  keyboard_->SetMemory(66, device);

  const auto read = ReadKeyboardParameterBlock(transport_);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->hardwareProfile, 2);
  EXPECT_EQ(read->block, device);
  const KeyboardParameterReading reading =
      DecodeKeyboardParameters(read->block, read->hardwareProfile, kModeCodes);
  const KeyboardParameterBlock block =
      EncodeKeyboardParameters(reading.raw, Lighting(reading.mode), kStages, 0, kModeCodes);
  keyboard_->ClearRequests();
  ASSERT_EQ(WriteKeyboardParameterBlock(transport_, block, 0), 1);
  EXPECT_EQ(Commands().front(), 0x01);
  EXPECT_EQ(Commands().back(), 0x02);

  // Slot 0, current profile 0, while the read came from profile 2.
  const std::vector<uint8_t> written = keyboard_->Memory(0, 34);
  EXPECT_EQ(written[0], 0);
  for (int at : {9, 10, 11, 12, 13, 14, 15, 17, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33}) {
    EXPECT_EQ(written[at], device[at]) << "byte " << at;
  }
  EXPECT_EQ(written[KBP_CLEARED], 0);
  EXPECT_EQ(written[KBP_POLLING_RATE], 3);  // from the stages, never from the read
  EXPECT_EQ(written[KBP_SPEED], 3);
  EXPECT_EQ(keyboard_->Memory(66, 34), std::vector<uint8_t>(device.begin(), device.end()));
}

TEST_P(SimKeyboardLinkTest, BlocksOfNeighbouringProfilesShareAByte) {
  KeyboardParameterBlock ones;
  ones.fill(1);
  ASSERT_EQ(WriteKeyboardParameterBlock(transport_, ones, 1), 1);
  KeyboardParameterBlock twos;
  twos.fill(2);
  ASSERT_EQ(WriteKeyboardParameterBlock(transport_, twos, 2), 1);
  EXPECT_EQ(keyboard_->Memory(33, 1)[0], 1);
  EXPECT_EQ(keyboard_->Memory(66, 1)[0], 2);  // profile 1's last byte, overwritten
  EXPECT_EQ(keyboard_->Memory(99, 1)[0], 2);
}

INSTANTIATE_TEST_SUITE_P(Links, SimKeyboardLinkTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Cable" : "Receiver"; });

TEST_F(KeyboardParameterTransferTest, FailedReadsGiveNoBlockAndFailedWritesTheirResult) {
  struct Case {
    const char* name;
    bool open;
    sim::SimFault fault;
    bool faulted;
  } cases[] = {
      {"closed transport", false, {}, false},
      {"profile byte rejected", true, {sim::SimFault::StatusFF, 0x05, 1}, true},
      {"block rejected", true, {sim::SimFault::StatusFE, 0x05, 2}, true},
      {"block through a receiver out of range",
       true,
       {sim::SimFault::OutOfRangeReply, 0x05, 2},
       true},
  };
  for (const Case& c : cases) {
    Open(2);
    if (!c.open) transport_.CloseInterfaces();
    if (c.faulted) keyboard_->InjectFault(c.fault);
    testsupport::TraceCapture trace;
    EXPECT_FALSE(ReadKeyboardParameterBlock(transport_).has_value()) << c.name;
    EXPECT_TRUE(trace.Contains("parameter")) << c.name;
  }

  Open(1);
  KeyboardParameterBlock block{};
  keyboard_->InjectFault({sim::SimFault::StatusFF, 0x06, 1});
  keyboard_->ClearRequests();
  EXPECT_EQ(WriteKeyboardParameterBlock(transport_, block, 0), HID_ERR_STATUS_FF);
  EXPECT_EQ(Commands().back(), 0x02);  // the session is ended all the same
  EXPECT_FALSE(keyboard_->InSession());
  EXPECT_EQ(WriteKeyboardParameterBlock(transport_, block, -1), 0);
  EXPECT_EQ(WriteKeyboardParameterBlock(transport_, block, 1986), 0);  // past 64 KiB
  transport_.CloseInterfaces();
  EXPECT_EQ(WriteKeyboardParameterBlock(transport_, block, 0), 0);
}

}  // namespace
