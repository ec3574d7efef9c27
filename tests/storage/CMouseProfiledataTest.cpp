#include "storage/CMouseProfiledata.h"

#include <gtest/gtest.h>

#include "tests/storage/ProfileTestSupport.h"

namespace {

using storagetest::LoadEntryText;
using storagetest::SavedEntry;
using testsupport::TempFolder;

std::string StagesEntry(int count, int dpiBase) {
  std::string items;
  for (int i = 0; i < count; ++i) {
    items += (i ? "," : "") + std::string("{\"StageActive\": 1, \"StageXY\": 0, \"StageDPIX\": ") +
             std::to_string(dpiBase + i) + ", \"StageDPIY\": " + std::to_string(dpiBase + i) +
             ", \"StageColorR\": 1, \"StageColorG\": 2, \"StageColorB\": 3}";
  }
  return "{\"DPIStages\": {\"StageActive\": 2, \"StageDPIs\": [" + items + "]}}";
}

TEST(CMouseProfiledataTest, StageMergeNeverShrinks) {
  TempFolder folder;
  CMouseProfiledata data;
  LoadEntryText(data, folder, StagesEntry(5, 100));
  ASSERT_EQ(data.GetDpiStages().size(), 5u);
  EXPECT_EQ(data.GetActiveDpiStage(), 2);
  LoadEntryText(data, folder, StagesEntry(3, 200));
  const std::vector<DpiStage> stages = data.GetDpiStages();
  ASSERT_EQ(stages.size(), 5u);
  EXPECT_EQ(int(stages[2].dpiX), 202);
  EXPECT_EQ(int(stages[3].dpiX), 103);
  EXPECT_EQ(int(stages[4].dpiY), 104);
  // No block: the stages and the active stage stay.
  LoadEntryText(data, folder, "{}");
  EXPECT_EQ(data.GetDpiStages().size(), 5u);
  EXPECT_EQ(data.GetActiveDpiStage(), 2);
}

TEST(CMouseProfiledataTest, StageFieldsAreCutToTheirWidth) {
  TempFolder folder;
  CMouseProfiledata data;
  LoadEntryText(data, folder, R"({"DPIStages": {"StageDPIs": [
      {"StageActive": 257, "StageDPIX": 65537, "StageColorB": "x"}, "text", {"StageDPIY": 1e30}]}})");
  const std::vector<DpiStage> stages = data.GetDpiStages();
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0].active, 1);
  EXPECT_EQ(int(stages[0].dpiX), 1);
  EXPECT_EQ(int(stages[0].dpiY), 0);  // missing
  EXPECT_EQ(stages[0].blue, 0);
  EXPECT_EQ(int(stages[2].dpiY), 0);
  EXPECT_EQ(data.GetActiveDpiStage(), 0);
}

TEST(CMouseProfiledataTest, SetDpiStagesWritesGivenStagesOnly) {
  TempFolder folder;
  CMouseProfiledata data;
  LoadEntryText(data, folder, StagesEntry(5, 100));
  DpiStage stage;
  stage.active = 1;
  stage.dpiX = 0x1234;
  stage.dpiY = 0xFFFF;
  stage.red = 200;
  data.SetDpiStages({stage, stage});
  data.SetActiveDpiStage(4);
  const Json::Value saved = SavedEntry(data, folder)["DPIStages"];
  EXPECT_EQ(saved["StageActive"].asInt(), 4);
  ASSERT_EQ(saved["StageDPIs"].size(), 5u);
  EXPECT_EQ(saved["StageDPIs"][1]["StageDPIX"].asInt(), 0x1234);
  EXPECT_EQ(saved["StageDPIs"][1]["StageDPIY"].asInt(), 0xFFFF);
  EXPECT_EQ(saved["StageDPIs"][1]["StageColorR"].asInt(), 200);
  EXPECT_EQ(saved["StageDPIs"][2]["StageDPIX"].asInt(), 102);
  // The record's bytes are the device's: little-endian DPI at offsets 2 and 4.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&stage);
  EXPECT_EQ(bytes[2], 0x34);
  EXPECT_EQ(bytes[3], 0x12);
  EXPECT_EQ(bytes[6], 200);
}

TEST(CMouseProfiledataTest, SystemStagesPackHalfWords) {
  TempFolder folder;
  CMouseProfiledata data;
  LoadEntryText(data, folder, "{}");
  data.SetSystemStages(20 << 16 | 2, 1 << 16 | 1, 3 << 16 | 5);
  const Json::Value saved = SavedEntry(data, folder);
  EXPECT_EQ(saved["SystemStages"],
            storagetest::Parse(R"({"DoubleClickTime": 2, "MouseSpeed": 20, "PointerPrecision": 1,
                                   "ScorllPage": 1, "WheelScorlllinse": 5})"));
  EXPECT_EQ(saved["ReportStages"]["StageActive"].asInt(), 3);
  EXPECT_EQ(data.GetSystemStages(),
            (std::array<uint32_t, 3>{20 << 16 | 2, 1 << 16 | 1, 3 << 16 | 5}));

  // A report rate without system stages is not read.
  LoadEntryText(data, folder, R"({"ReportStages": {"StageActive": 2}})");
  EXPECT_EQ(data.GetSystemStages(), (std::array<uint32_t, 3>{0, 0, 0}));
  LoadEntryText(data, folder, R"({"SystemStages": {"MouseSpeed": 65546}, "ReportStages": 7})");
  EXPECT_EQ(data.GetSystemStages(), (std::array<uint32_t, 3>{10 << 16, 0, 0}));
}

TEST(CMouseProfiledataTest, CorrectInfoIsReplacedOnEachRead) {
  TempFolder folder;
  CMouseProfiledata data;
  LoadEntryText(data, folder, R"({"CorrectInfo": [
      {"CorrectPixThresh": 1, "CorrectMinSq": 2, "CorrectSelect": 0, "CorrectName": "Ниже"},
      {"CorrectPixThresh": 3, "CorrectMinSq": 4, "CorrectSelect": 1, "CorrectName": "b\u00E9"}]})");
  std::vector<CorrectInfoEntry> list = data.GetCorrectInfo();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].CorrectSelect, 1);
  EXPECT_EQ(list[1].CorrectMinSq, 4);
  EXPECT_EQ(list[0].CorrectName, "Ниже");
  EXPECT_EQ(list[1].CorrectName, "bé");
  LoadEntryText(data, folder, R"({"CorrectInfo": {"CorrectSelect": 1}})");
  EXPECT_TRUE(data.GetCorrectInfo().empty());
}

}  // namespace
