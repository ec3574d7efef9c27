#include "storage/DefaultProfileNames.h"

#include <gtest/gtest.h>

#include <optional>

#include "storage/LanguageIndex.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace {

using DuiLib::CDuiString;

TEST(DefaultProfileNamesTest, NamesPerLanguageWithTheFallbackPattern) {
  EXPECT_EQ(MakeDefaultProfileName(0, 3), "Профіль 3");
  EXPECT_EQ(MakeDefaultProfileName(1, 1), "Profile 1");
  EXPECT_EQ(MakeDefaultProfileName(3, 50), "配置文件 50");
  // Languages without a pattern of their own (Thai, anything added later).
  EXPECT_EQ(MakeDefaultProfileName(2, 4), "Profile 4");
  EXPECT_EQ(MakeDefaultProfileName(9, 4), "Profile 4");
  EXPECT_EQ(MakeDefaultProfileName(-1, 4), "Profile 4");
}

TEST(DefaultProfileNamesTest, RecognisesDefaultNamesOfEveryLanguageIgnoringCase) {
  struct Case {
    const char* name;
    std::optional<int> number;
  } cases[] = {
      {"Profile 1", 1},    {"PROFILE 7", 7},     {"profile 50", 50},   {"ПРОФІЛЬ 3", 3},
      {"профіль 12", 12},  {"配置文件 2", 2},    {"Profile 51", {}},   {"Profile 0", {}},
      {"Profile 07", {}},  {"Profile 1 ", {}},   {"Profile", {}},      {"", {}},
      {"My Profile 3", {}}, {"配置文件 51", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultProfileNameNumber(CDuiString(c.name)), c.number) << c.name;
  }
}

TEST(LanguageIndexTest, StoreValueLooksUpTheLanguageList) {
  const CDuiString list(std::string(TQ580_STORAGE_FIXTURES) + "/Language520.config");
  testsupport::TempFolder folder;
  EXPECT_EQ(LanguageIndexFromSettings(nullptr, list), 0) << "no store";
  platform::SettingsStore store(folder / "settings.json");
  EXPECT_EQ(LanguageIndexFromSettings(&store, list), 3) << "no value: 520 is looked up";
  struct Case {
    uint32_t id;
    int index;
  } cases[] = {{1058, 0}, {1033, 2}, {2052, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(store.OpenKey(platform::kProgramSettingsKey)->SetDword("LANGUAGE", c.id));
    EXPECT_EQ(LanguageIndexFromSettings(&store, list), c.index) << c.id;
  }
  EXPECT_EQ(LanguageIndexFromSettings(&store, CDuiString((folder / "none").string())), 0);
}

}  // namespace
