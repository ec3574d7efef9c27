#include <gtest/gtest.h>

#include <vector>

#include "device/mouse/MouseParameterCodec.h"

namespace {

const std::vector<int> kModeCodes = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                     0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B};

const std::vector<DpiStage> kThreeStages = {
    {1, 0, 0x0006, 0x0006, 255, 0, 0},
    {1, 1, 0x0134, 0x0102, 0, 255, 0},
    {0, 0, 0x0016, 0x0016, 0, 0, 255},
};

std::vector<CorrectInfoEntry> TwoCorrections() { return {{2, 4, 0, "Low"}, {6, 9, 1, "High"}}; }

MouseParameterSource FixtureSource(const std::vector<CorrectInfoEntry>& corrections) {
  MouseParameterSource source;
  source.stages = kThreeStages;
  source.systemStages = MouseSystemStages{5, 10, 1, 0, 3, 3}.ToWords();
  source.activeStage = 2;
  source.light.SelectItem = 12;
  source.light.Light = 3;
  source.light.Speed = 1;
  source.light.Fx = 1;
  source.light.MultiColor = 1;
  source.light.Red = 0x11;
  source.light.Green = 0x22;
  source.light.Blue = 0x33;
  source.corrections = corrections;
  source.currentProfile = 0;
  source.constant = 1;
  source.screenWidth = 1920;
  source.screenHeight = 1080;
  return source;
}

TEST(MouseParameterBlock, BuildsTheFixtureProfileByteForByte) {
  const std::vector<CorrectInfoEntry> corrections = TwoCorrections();
  const MouseParameterBlock block =
      BuildMouseParameterBlock(FixtureSource(corrections), kModeCodes);
  const MouseParameterBlock expected = {
      0x00, 0x10, 0x03, 0x03, 0x01, 0x01, 0x11, 0x22, 0x33,  // profile, mode 12 -> entry 0, light
      0x00, 0x00, 0x03, 0x02, 0x00,                          // 9, 10, report rate, stage, 13
      0x01, 0x00, 0x06, 0x00, 0x06, 0x00, 0xFF, 0x00, 0x00,  // stage 0
      0x01, 0x01, 0x34, 0x01, 0x02, 0x01, 0x00, 0xFF, 0x00,  // stage 1
      0x00, 0x00, 0x16, 0x00, 0x16, 0x00, 0x00, 0x00, 0xFF,  // stage 2
      0,    0,    0,    0,    0,    0,    0,    0,    0,     // stage 3 absent
      0,    0,    0,    0,    0,    0,    0,    0,    0,     // stage 4 absent
      0x01, 0x80, 0x07, 0x38, 0x04,                          // constant, 1920, 1080
      0x09, 0x06,                                            // the selected correction
      0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(block, expected);
}

TEST(MouseParameterBlock, BuildGuardsOutOfRangeValues) {
  struct Case {
    const char* name;
    uint8_t selectItem, speed;
    int reportRate, activeStage;
    std::vector<int> codes;
    uint8_t mode, speedByte, rateByte, stageByte;
  };
  const std::vector<Case> cases = {
      {"in range", 3, 4, 4, 4, kModeCodes, 0x13, 0, 4, 4},
      {"speed 7 clamps to 0 on the device", 0, 7, 0, 0, kModeCodes, 0x10, 0, 0, 0},
      {"report rate 5 and stage 5 go as 0", 0, 2, 5, 5, kModeCodes, 0x10, 2, 0, 0},
      {"negative stage goes as 0", 0, 2, 1, -1, kModeCodes, 0x10, 2, 1, 0},
      {"mode beyond a short table sends entry 0", 5, 0, 0, 0, {0x31, 0x32}, 0x31, 4, 0, 0},
      {"empty table sends 0", 5, 0, 0, 0, {}, 0x00, 4, 0, 0},
  };
  for (const Case& c : cases) {
    MouseParameterSource source;
    source.light.SelectItem = c.selectItem;
    source.light.Speed = c.speed;
    source.systemStages =
        MouseSystemStages{0, 0, 0, 0, 0, static_cast<uint16_t>(c.reportRate)}.ToWords();
    source.activeStage = c.activeStage;
    const MouseParameterBlock block = BuildMouseParameterBlock(source, c.codes);
    EXPECT_EQ(block[MBP_MODE], c.mode) << c.name;
    EXPECT_EQ(block[MBP_SPEED], c.speedByte) << c.name;
    EXPECT_EQ(block[MBP_REPORT_RATE], c.rateByte) << c.name;
    EXPECT_EQ(block[MBP_ACTIVE_STAGE], c.stageByte) << c.name;
  }
}

TEST(MouseParameterBlock, BuildSendsAtMostFiveStagesAndNoCorrectionWhenNoneSelected) {
  std::vector<DpiStage> seven(7, DpiStage{1, 0, 0x0A0B, 0x0C0D, 1, 2, 3});
  std::vector<CorrectInfoEntry> none = {{2, 4, 0, "Low"}, {6, 9, 0, "High"}};
  MouseParameterSource source;
  source.stages = seven;
  source.corrections = none;
  const MouseParameterBlock block = BuildMouseParameterBlock(source, kModeCodes);
  EXPECT_EQ(block[MBP_STAGES + 4 * 9 + 2], 0x0B);  // stage 4 DPI X low
  EXPECT_EQ(block[MBP_CONSTANT], 1);               // the source's default constant
  EXPECT_EQ(block[MBP_CORRECT_MIN_SQ], 0);
  EXPECT_EQ(block[MBP_CORRECT_PIX_THRESH], 0);
}

TEST(MouseParameterBlock, ParseTakesOnlyTheReadFields) {
  MouseParameterBlock device{};
  for (size_t i = 0; i < device.size(); ++i) device[i] = static_cast<uint8_t>(0x40 + i);
  device[MBP_MODE] = 0x13;  // table index 3
  device[MBP_BRIGHTNESS] = 2;
  device[MBP_SPEED] = 0;
  device[MBP_ACTIVE_STAGE] = 3;
  const MouseParameterReading reading = ParseMouseParameterBlock(device, 2, kModeCodes);
  EXPECT_EQ(reading.raw[MBP_PROFILE], 2);
  EXPECT_EQ(reading.raw[MBP_MODE], 3);
  EXPECT_EQ(reading.mode, 3);
  EXPECT_EQ(reading.brightness, 2);
  EXPECT_EQ(reading.speed, 4);
  EXPECT_EQ(reading.multiColor, device[MBP_MULTICOLOR]);
  EXPECT_EQ(reading.red, device[MBP_RED]);
  EXPECT_EQ(reading.blue, device[MBP_BLUE]);
  EXPECT_EQ(reading.activeStage, 3);
  // The rest of the raw block stays as read.
  EXPECT_EQ(reading.raw[MBP_DIRECTION], device[MBP_DIRECTION]);
  EXPECT_EQ(reading.raw[MBP_STAGES], device[MBP_STAGES]);
}

TEST(MouseParameterBlock, ParseGuardsDeviceValues) {
  struct Case {
    const char* name;
    uint8_t mode, speed, stage;
    uint8_t wantMode, wantSpeed, wantStage;
  };
  const Case cases[] = {
      {"unmatched mode code stays", 0x77, 4, 4, 0x77, 0, 4},
      {"speed byte 9 reads as speed 0", 0x10, 9, 0, 0, 0, 0},
      {"stage 200 reads as 0", 0x1B, 1, 200, 11, 3, 0},
  };
  for (const Case& c : cases) {
    MouseParameterBlock device{};
    device[MBP_MODE] = c.mode;
    device[MBP_SPEED] = c.speed;
    device[MBP_ACTIVE_STAGE] = c.stage;
    const MouseParameterReading reading = ParseMouseParameterBlock(device, 0, kModeCodes);
    EXPECT_EQ(reading.mode, c.wantMode) << c.name;
    EXPECT_EQ(reading.speed, c.wantSpeed) << c.name;
    EXPECT_EQ(reading.activeStage, c.wantStage) << c.name;
  }
}

TEST(MouseParameterBlock, SpeedSurvivesWriteThenRead) {
  for (uint8_t speed = 0; speed <= 4; ++speed) {
    MouseParameterSource source;
    source.light.Speed = speed;
    const MouseParameterBlock block = BuildMouseParameterBlock(source, kModeCodes);
    EXPECT_EQ(ParseMouseParameterBlock(block, 0, kModeCodes).speed, speed);
  }
}

}  // namespace
