#include "storage/CHs6533Profiledata.h"

#include <gtest/gtest.h>

#include "platform/json/JsonStyledWriter.h"
#include "tests/storage/ProfileTestSupport.h"

namespace {

using DuiLib::CDuiString;
using storagetest::LoadEntryText;
using storagetest::SavedEntry;
using testsupport::TempFolder;

const std::vector<int> kGains = {1, -2, 3, -4, 5, -6, 7, -8, 9, -13};
const std::vector<int> kZeros(10, 0);

TEST(CHs6533ProfiledataTest, SystemSetStages) {
  TempFolder folder;
  CHs6533Profiledata data;
  LoadEntryText(data, folder, "{}");
  EXPECT_EQ(data.GetSystemSetStages(), (std::array<int, 8>{}));
  data.SetSystemSetStages(1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(data.GetSystemSetStages(), (std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(SavedEntry(data, folder)["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 4);
  LoadEntryText(data, folder, R"({"SystemSetStages": {"EqType": "3", "MicInValue": 9}})");
  EXPECT_EQ(data.GetSystemSetStages(), (std::array<int, 8>{0, 0, 0, 0, 0, 9, 0, 0}));
}

TEST(CHs6533ProfiledataTest, PresetNumbersMapToArrayPositions) {
  const std::vector<std::pair<int, int>> cases = {{1, 1},  {12, 12}, {0, 1},
                                                  {14, 1}, {-3, 1},  {7, 7}};
  for (const auto& [preset, index] : cases) {
    EXPECT_EQ(CHs6533Profiledata::PresetIndex(preset), index) << preset;
  }
  TempFolder folder;
  CHs6533Profiledata data;
  LoadEntryText(data, folder, "{}");
  data.SetEqPresetValue(1, kGains);
  EXPECT_EQ(data.GetEqPresetValues(0), kGains);
  EXPECT_EQ(data.GetEqPresetValues(14), kGains);
  EXPECT_TRUE(data.GetEqPresetValues(13).empty());
  data.SetEqPresetValue(13, kZeros);
  EXPECT_EQ(data.GetEqPresetValues(1), kGains);
}

TEST(CHs6533ProfiledataTest, MissingPresetsReadZerosAndAreZeroFilled) {
  TempFolder folder;
  CHs6533Profiledata data;
  LoadEntryText(data, folder, "{}");
  EXPECT_EQ(data.GetEqPresetValues(3), kZeros);
  const Json::Value saved = SavedEntry(data, folder)["EQHzValueInfo"];
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_TRUE(saved[0].isNull());
  EXPECT_EQ(saved[3].size(), 10u);
  EXPECT_EQ(saved[3][9]["value"].asInt(), 0);
  EXPECT_TRUE(saved[3][9]["value"].isInt());

  LoadEntryText(data, folder, "{}");
  data.SetEqPresetValue(5, kGains);
  const Json::Value five = SavedEntry(data, folder)["EQHzValueInfo"];
  EXPECT_EQ(WriteStyledJson(five[0]) + WriteStyledJson(five[4]), "null\nnull\n");
  EXPECT_EQ(five[5][9]["value"].asInt(), -13);

  // A partial preset reads its missing bands as 0 and writes nothing.
  LoadEntryText(data, folder, R"({"EQHzValueInfo": [null, [{"value": 4}, {"value": "x"}]]})");
  EXPECT_EQ(data.GetEqPresetValues(1), (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SavedEntry(data, folder)["EQHzValueInfo"][1].size(), 2u);
}

TEST(CHs6533ProfiledataTest, CustomEqualisers) {
  TempFolder folder;
  CHs6533Profiledata data;
  LoadEntryText(data, folder, "{}");
  data.SetCustomEqNames({CDuiString("Rock"), CDuiString("人声 Voix")});
  EXPECT_EQ(data.GetCustomEqNames(), (std::vector<CDuiString>{"Rock", "人声 Voix"}));
  SavedEntry(data, folder);
  CHs6533Profiledata reloaded;
  reloaded.LoadEntry(data.GetUserProfilePath());
  EXPECT_EQ(reloaded.GetCustomEqNames(), (std::vector<CDuiString>{"Rock", "人声 Voix"}));
  data.SetCustomEqNames({});
  EXPECT_TRUE(data.GetCustomEqNames().empty());
  const Json::Value saved = SavedEntry(data, folder);
  EXPECT_TRUE(saved.isMember("CustomEQNameInfo"));
  EXPECT_TRUE(saved["CustomEQNameInfo"].isNull());

  data.SetCustomEqValue(19, kGains);
  EXPECT_EQ(data.GetCustomEqValues(19), kGains);
  EXPECT_EQ(data.GetCustomEqValues(2), kZeros);
  for (int index : {-1, 20, 1000000}) {
    data.SetCustomEqValue(index, kGains);
    EXPECT_EQ(data.GetCustomEqValues(index), kZeros) << index;
  }
  EXPECT_EQ(SavedEntry(data, folder)["CustomEQHzValueInfo"].size(), 20u);
}

}  // namespace
