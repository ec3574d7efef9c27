#include "storage/CKeyboardProfiledata.h"

#include <gtest/gtest.h>

#include "tests/storage/ProfileTestSupport.h"

namespace {

using storagetest::LoadEntryText;
using storagetest::SavedEntry;
using testsupport::TempFolder;

TEST(CKeyboardProfiledataTest, SystemStagesPackHalfWords) {
  TempFolder folder;
  CKeyboardProfiledata data;
  LoadEntryText(data, folder, "{}");
  EXPECT_EQ(data.GetSystemStages(), (SystemStageWords{0, 0, 0}));

  data.SetSystemStages(1 * 65536 + 3, 2 * 65536 + 1, 1);
  const Json::Value stages = SavedEntry(data, folder)["SystemStages"];
  EXPECT_EQ(stages, storagetest::Parse(R"({"Repeat": 3, "RepeatDelay": 1, "Key6Flag": 1,
                                            "PollingRate": 2, "WFlag": 1, "WinFlag": 0})"));
  EXPECT_EQ(data.GetSystemStages(), (SystemStageWords{65539, 131073, 1}));

  // Values wider than 16 bits keep their low half; text reads 0.
  LoadEntryText(data, folder,
                R"({"SystemStages": {"Repeat": 65538, "RepeatDelay": 65537, "WinFlag": "1"}})");
  EXPECT_EQ(data.GetSystemStages(), (SystemStageWords{65538, 0, 0}));
  LoadEntryText(data, folder, R"({"SystemStages": [1, 2]})");
  EXPECT_EQ(data.GetSystemStages(), (SystemStageWords{0, 0, 0}));
}

TEST(CKeyboardProfiledataTest, MissingGroupsAndKeysReadBlackAndAreZeroFilled) {
  TempFolder folder;
  CKeyboardProfiledata data;
  LoadEntryText(data, folder, R"({"CustomLightMode": {"LightColorInfo": [
      [{"Red": 1, "Green": 2, "Blue": 3, "Alpha": 4}], [{"Red": 300}, null]]}})");
  const std::vector<CustomKeyColour> group2 = data.GetCustomLightColors(2, 170);
  ASSERT_EQ(group2.size(), 170u);
  for (const auto& c : group2) EXPECT_EQ(c.red + c.green + c.blue + c.alpha, 0);

  const std::vector<CustomKeyColour> group1 = data.GetCustomLightColors(1, 3);
  EXPECT_EQ(group1[0].red, 44);
  const Json::Value saved = SavedEntry(data, folder)["CustomLightMode"]["LightColorInfo"];
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[2].size(), 170u);
  EXPECT_EQ(saved[2][169], storagetest::Parse(R"({"Red": 0, "Green": 0, "Blue": 0, "Alpha": 0})"));
  EXPECT_EQ(saved[1][0]["Red"].asInt(), 300);  // present keys are not rewritten
  EXPECT_EQ(saved[1][1]["Alpha"].asInt(), 0);
  EXPECT_EQ(saved[1].size(), 3u);
  EXPECT_EQ(data.GetCustomLightColors(0, 1)[0].alpha, 4);
}

TEST(CKeyboardProfiledataTest, GroupsOutsideAByteReadBlackAndWriteNothing) {
  TempFolder folder;
  CKeyboardProfiledata data;
  LoadEntryText(data, folder, R"({"CustomLightMode": {"LightColorInfo": []}})");
  for (int group : {-1, 256, 4000000}) {
    EXPECT_EQ(data.GetCustomLightColors(group, 170).size(), 170u) << group;
    data.SetCustomLightColor(std::vector<CustomKeyColour>(3, {1, 1, 1, 1}), group);
  }
  EXPECT_EQ(data.GetCustomLightColors(0, 1000000).size(), 170u);
  EXPECT_TRUE(data.GetCustomLightColors(0, -5).empty());
  data.SetCustomLightColor(std::vector<CustomKeyColour>(171), 1);
  const Json::Value saved = SavedEntry(data, folder)["CustomLightMode"]["LightColorInfo"];
  EXPECT_EQ(saved.size(), 1u);  // only group 0, filled by the clamped read
  EXPECT_EQ(saved[0].size(), 170u);
}

TEST(CKeyboardProfiledataTest, SetCustomLightColorKeepsFurtherKeys) {
  TempFolder folder;
  CKeyboardProfiledata data;
  LoadEntryText(data, folder, "{}");
  data.SetCustomLightColor(std::vector<CustomKeyColour>(170, {9, 9, 9, 9}), 0);
  data.SetCustomLightColor(std::vector<CustomKeyColour>(126, {1, 2, 3, 4}), 0);
  const std::vector<CustomKeyColour> colours = data.GetCustomLightColors(0, 170);
  EXPECT_EQ(colours[125].blue, 3);
  EXPECT_EQ(colours[126].blue, 9);
  EXPECT_EQ(colours[169].alpha, 9);
}

TEST(CKeyboardProfiledataTest, GroupIndex) {
  TempFolder folder;
  CKeyboardProfiledata data;
  LoadEntryText(data, folder, "{}");
  EXPECT_EQ(data.GetCustomLightGroupIndex(), 0);
  data.SetCustomLightGroupIndex(3);
  EXPECT_EQ(data.GetCustomLightGroupIndex(), 3);
  EXPECT_EQ(SavedEntry(data, folder)["CustomLightMode"]["CustomLightModeGroupIndex"].asInt(), 3);
  LoadEntryText(data, folder, R"({"CustomLightMode": 5})");
  EXPECT_EQ(data.GetCustomLightGroupIndex(), 0);
}

}  // namespace
