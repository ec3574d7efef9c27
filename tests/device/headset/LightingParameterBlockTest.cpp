#include "device/headset/LightingParameterBlock.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "device/headset/HeadsetLedReport.h"
#include "device/light/LedFrame.h"

namespace {

const std::vector<int> kCodes = {0x01, 0x05, 0x07, 0x02, 0x03, 0x04, 0x08, 0x09, 0x0A};

std::array<uint8_t, kLightingParameterReadSize> Read(uint8_t mode, uint8_t speed) {
  std::array<uint8_t, kLightingParameterReadSize> read{};
  for (size_t i = 0; i < read.size(); ++i) read[i] = static_cast<uint8_t>(0x40 + i);
  read[LPB_MODE] = mode;
  read[LPB_SPEED] = speed;
  return read;
}

TEST(LightingParameterBlockTest, ReadTakesModeIndexAndProgramSpeed) {
  struct Case {
    const char* name;
    uint8_t mode, speed;
    uint8_t storedMode, storedSpeed;
  };
  for (const Case& c : {Case{"matched code", 0x07, 3, 2, 1}, Case{"unknown code stays", 0x33, 0, 0x33, 4},
                        Case{"first match wins", 0x01, 4, 0, 0},
                        Case{"speed above 4 clamps", 0x05, 9, 1, 0}}) {
    const auto block = StoredLightingBlock(Read(c.mode, c.speed), 2, kCodes);
    EXPECT_EQ(block[LPB_PROFILE], 2) << c.name;
    EXPECT_EQ(block[LPB_MODE], c.storedMode) << c.name;
    EXPECT_EQ(block[LPB_SPEED], c.storedSpeed) << c.name;
    EXPECT_EQ(block[LPB_DIRECTION], 0x44) << c.name;
    EXPECT_EQ(block[20], 0x40 + 20) << c.name;
  }
}

TEST(LightingParameterBlockTest, WriteSendsModeCodeAndDeviceSpeed) {
  struct Case {
    const char* name;
    std::vector<int> codes;
    uint8_t mode, speed;
    uint8_t wireMode, wireSpeed;
  };
  for (const Case& c : {Case{"index 2", kCodes, 2, 1, 0x07, 3}, Case{"index 9", kCodes, 9, 0, 0x01, 4},
                        Case{"index the table lacks", {0x11, 0x12}, 5, 4, 0x11, 0},
                        Case{"empty table", {}, 3, 2, 0, 2},
                        Case{"speed above 4 clamps", kCodes, 8, 7, 0x0A, 0}}) {
    LightingParameterBlock stored{};
    stored[LPB_MODE] = c.mode;
    stored[LPB_SPEED] = c.speed;
    stored[LPB_DIRECTION] = 1;
    const auto wire = WireLightingBlock(stored, c.codes);
    EXPECT_EQ(wire[LPB_MODE], c.wireMode) << c.name;
    EXPECT_EQ(wire[LPB_SPEED], c.wireSpeed) << c.name;
    EXPECT_EQ(wire[LPB_DIRECTION], 1) << c.name;
    EXPECT_EQ(stored[LPB_MODE], c.mode) << "stored block unchanged: " << c.name;
  }
}

TEST(LightingParameterBlockTest, LightInfoLeavesDeviceBytes) {
  LightingParameterBlock block{};
  block.fill(0x5A);
  LightInfo info;
  info.SelectItem = 2;
  info.Light = 4;
  info.Speed = 1;
  info.Fx = 0;
  info.MultiColor = 1;
  info.Red = 255;
  ApplyLightInfoToBlock(block, info);
  EXPECT_EQ(WireLightingBlock(block, kCodes),
            (LightingParameterBlock{0x5A, 0x07, 4, 3, 0x5A, 1, 255, 0, 0, 0x5A, 0x5A, 0x5A, 0x5A,
                                    0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}));

  LightingParameterBlock device{};
  for (size_t i = 0; i < device.size(); ++i) device[i] = static_cast<uint8_t>(i);
  KeepDeviceBytes(block, device);
  EXPECT_EQ(block[LPB_DIRECTION], 4);
  EXPECT_EQ(block[LPB_MODE], 2);
  for (size_t i = LPB_DEVICE_TAIL; i < block.size(); ++i) EXPECT_EQ(block[i], i);
}

TEST(HeadsetLedReportTest, TwelveReportsInOrderWithScaledChannels) {
  LedFrame frame;
  frame.Resize(13);
  for (size_t led = 0; led < 13; ++led) {
    // Red 10 + led after scaling by level 128 (×2 ÷ 256 × 128); green 0; blue full.
    frame.SetColor(led, {static_cast<uint8_t>(2 * (10 + led)), 0, 255, 128});
  }
  HeadsetLedFrameBytes reports{};
  BuildHeadsetLedReports(frame, reports);
  const std::array<uint8_t, 17> second = {0xFF, 0x22, 0xAD, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                          0x10, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(second.begin(), second.end(), reports.begin() + 17));
  const std::array<std::array<uint8_t, 2>, 12> order = {{{0x22, 0xAA}, {0x22, 0xAD}, {0x44, 0xAA},
                                                         {0x44, 0xAD}, {0x22, 0xAB}, {0x22, 0xAE},
                                                         {0x44, 0xAB}, {0x44, 0xAE}, {0x22, 0xAC},
                                                         {0x22, 0xAF}, {0x44, 0xAC}, {0x44, 0xAF}}};
  for (size_t r = 0; r < 12; ++r) {
    const uint8_t* report = reports.data() + 17 * r;
    EXPECT_EQ(report[0], 0xFF) << r;
    EXPECT_EQ(report[1], order[r][0]) << r;
    EXPECT_EQ(report[2], order[r][1]) << r;
  }
  // Banks carry the same values; blue 255 at level 128 is 127; green 0.
  EXPECT_TRUE(std::equal(reports.begin() + 3, reports.begin() + 17, reports.begin() + 2 * 17 + 3));
  EXPECT_EQ(reports[8 * 17 + 3], 127);
  EXPECT_EQ(reports[4 * 17 + 3], 0);
}

TEST(HeadsetLedReportTest, CapAndMissingLeds) {
  LedFrame frame;
  frame.Resize(3);  // LEDs 3-12 have no colour record
  frame.SetColor(0, {255, 255, 255, 255});
  frame.SetColor(1, {255, 255, 255, 0});
  frame.SetColor(2, {200, 100, 50, 255});
  HeadsetLedFrameBytes reports{};
  reports.fill(0xEE);
  BuildHeadsetLedReports(frame, reports);
  EXPECT_EQ(reports[3], 247);  // 255 × 255 ÷ 256 = 254, capped
  EXPECT_EQ(reports[4], 0);
  EXPECT_EQ(reports[5], 199);
  for (size_t i = 6; i < 17; ++i) EXPECT_EQ(reports[i], 0) << i;
}

}  // namespace
