#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/CHs6533Profiledata.h"
#include "storage/CKeyboardProfiledata.h"
#include "storage/CMouseProfiledata.h"
#include "storage/JsonFileHelper.h"
#include "platform/json/JsonStyledWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using DuiLib::CDuiString;
using testsupport::TempFolder;

CDuiString TemplatePath(const std::string& kind) {
  return CDuiString(std::string(TQ580_DEFAULT_DATA) + "/" + kind + ".Json");
}

// A new profile of the kind, filled from its template.
template <typename Data>
void LoadNewProfile(Data& data, const TempFolder& folder, const std::string& kind) {
  data.SetDefaultProfilePath(TemplatePath(kind));
  data.SetUserProfilePath(CDuiString(folder.str() + kind + ".Json"));
  data.LoadEntry(data.GetUserProfilePath());
}

struct TemplateCase {
  const char* kind;
  size_t leds;
  size_t keys;
  uint8_t perKeyRecords;  // present flag of every light list item
};

TEST(DefaultDataTemplatesTest, EveryTemplateLoadsWithItsEntryAndCounts) {
  const std::vector<TemplateCase> cases = {
      {"keyboard", 170, 126, 0}, {"mouse", 15, 11, 0}, {"MousePad", 15, 0, 0}, {"HD", 13, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const Json::Value document = JsonFileHelper::ReadJsonFile(TemplatePath(c.kind));
    ASSERT_TRUE(document.isObject());
    EXPECT_TRUE(document["profilename"].isString());
    EXPECT_TRUE(document["profileUUID"].isString());
    ASSERT_EQ(document["Device"].size(), 1u);

    TempFolder folder;
    CBasicProfiledata data;
    LoadNewProfile(data, folder, c.kind);
    EXPECT_EQ(data.GetLightList().size(), c.leds);
    for (const auto& led : data.GetLightList()) EXPECT_EQ(led.present, c.perKeyRecords);
    EXPECT_EQ(data.GetLightInfo().Light, 4);
    const std::vector<KeyListEntry> keys = data.GetKeyList();
    EXPECT_EQ(keys.size(), c.keys);
    for (const auto& key : keys) {
      EXPECT_TRUE(KeyCodeEntry::Equals(key.current, key.defaults));
    }
    // The generator writes the program's own layout: reading and writing
    // a template gives its bytes back.
    EXPECT_EQ(WriteStyledJson(document) + "\n", JsonFileHelper::ReadFileText(TemplatePath(c.kind)));
  }
}

TEST(DefaultDataTemplatesTest, KeyboardKeysAreTheBuiltInTriples) {
  TempFolder folder;
  CKeyboardProfiledata data;
  LoadNewProfile(data, folder, "keyboard");
  const std::vector<KeyListEntry> keys = data.GetKeyList();
  ASSERT_EQ(keys.size(), 126u);
  const std::vector<std::pair<size_t, uint32_t>> rows = {
      {0, 0x200029},   {1, 0x20003A},   {15, 0x200048},  {16, 0xA01B00},  {17, 0xA02400},
      {18, 0x200000},  {21, 0x200035},  {31, 0x200027},  {41, 0x200056},  {55, 0x200031},
      {75, 0x200028},  {84, 0x200200},  {95, 0x202000},  {104, 0x200000}, {109, 0x204000},
      {110, 0xA00100}, {112, 0x201000}, {120, 0xD0A201}, {124, 0xD0A205}, {125, 0x208000}};
  for (const auto& [index, triple] : rows) {
    const KeyCodeEntry& key = keys[index].defaults;
    EXPECT_EQ(uint32_t(key.group) << 16 | uint32_t(key.value) << 8 | key.code, triple) << index;
    EXPECT_EQ(key.key, index);
  }
  EXPECT_EQ(data.GetSystemStages()[0] >> 16, 1u);
  EXPECT_EQ(data.GetCustomLightGroupIndex(), 0);
}

TEST(DefaultDataTemplatesTest, MouseTemplate) {
  TempFolder folder;
  CMouseProfiledata data;
  LoadNewProfile(data, folder, "mouse");
  const std::vector<uint32_t> defaults = {0x100100, 0x100200, 0x100400, 0x101000,
                                          0x100800, 0x130100, 0x130200, 0x130300,
                                          0xA01B00, 0x169001, 0x147802};
  const std::vector<KeyListEntry> keys = data.GetKeyList();
  ASSERT_EQ(keys.size(), defaults.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const KeyCodeEntry& key = keys[i].current;
    EXPECT_EQ(uint32_t(key.group) << 16 | uint32_t(key.value) << 8 | key.code, defaults[i]) << i;
  }
  const std::vector<DpiStage> stages = data.GetDpiStages();
  ASSERT_EQ(stages.size(), 5u);
  for (const auto& stage : stages) EXPECT_EQ(stage.active, 1);
  EXPECT_GE(data.GetActiveDpiStage(), 0);
  EXPECT_LT(data.GetActiveDpiStage(), 5);
  EXPECT_NE(data.GetSystemStages()[0], 0u);
  const std::vector<CorrectInfoEntry> corrections = data.GetCorrectInfo();
  ASSERT_FALSE(corrections.empty());
  EXPECT_EQ(corrections[0].CorrectSelect, 1);
}

TEST(DefaultDataTemplatesTest, HeadsetPresetsAreTheBuiltInGains) {
  TempFolder folder;
  CHs6533Profiledata data;
  LoadNewProfile(data, folder, "HD");
  const std::vector<std::vector<int>> presets = {
      {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},   {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
      {10, 4, 0, -3, -4, -3, -2, -1, 0, 0}, {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},       {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
      {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},  {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
      {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},  {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
      {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},  {2, 1, -2, -4, -8, 4, 12, 16, 18, 15}};
  for (int preset = 1; preset <= 12; ++preset) {
    EXPECT_EQ(data.GetEqPresetValues(preset), presets[preset - 1]) << preset;
  }
  EXPECT_EQ(data.GetSystemSetStages(), (std::array<int, 8>{}));
  const Json::Value document = JsonFileHelper::ReadJsonFile(TemplatePath("HD"));
  EXPECT_EQ(document["Device"][0]["EQHzValueInfo"].size(), 13u);
}

}  // namespace
