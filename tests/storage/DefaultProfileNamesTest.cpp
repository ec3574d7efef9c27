#include "storage/DefaultProfileNames.h"

#include <gtest/gtest.h>

#include <optional>

#include "storage/LanguageIndex.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;

TEST(DefaultProfileNamesTest, NamesPerLanguageWithTheFallbackPattern) {
  EXPECT_EQ(MakeDefaultProfileName(0, 3), "Профіль 3");
  EXPECT_EQ(MakeDefaultProfileName(1, 1), "Profile 1");
  EXPECT_EQ(MakeDefaultProfileName(2, 4), "โปรไฟล์ 4");
  EXPECT_EQ(MakeDefaultProfileName(3, 50), "配置文件 50");
  // Languages without a pattern of their own (anything added later).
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
      {"My Profile 3", {}}, {"配置文件 51", {}},  {"โปรไฟล์ 9", 9},    {"โปรไฟล์9", {}},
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
  EXPECT_EQ(LanguageIndexFromSettings(&store, list, "C.UTF-8"), 3) << "no value: 520 is looked up";
  struct Case {
    uint32_t id;
    int index;
    bool replaced;  // not listed: the first language stands in, traced
  } cases[] = {{1058, 0, false}, {1033, 2, false}, {2052, 0, true}, {4294967295u, 0, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(store.OpenKey(platform::kProgramSettingsKey)->SetDword("LANGUAGE", c.id));
    testsupport::TraceCapture trace;
    EXPECT_EQ(LanguageIndexFromSettings(&store, list), c.index) << c.id;
    EXPECT_EQ(trace.Contains("stored LANGUAGE " + std::to_string(c.id) + " is not in the language list"),
              c.replaced)
        << c.id;
  }
  EXPECT_EQ(LanguageIndexFromSettings(&store, CDuiString((folder / "none").string())), 0);
}

// A first start, with no stored language, takes the user's locale.
TEST(LanguageIndexTest, WithoutAStoredValueTheLocaleChooses) {
  const CDuiString list(std::string(TQ580_DEFAULT_DATA) + "/Language.config");
  testsupport::TempFolder folder;
  platform::SettingsStore store(folder / "settings.json");
  struct Case {
    const char* locale;
    int index;  // uk, en, th, zh_CN in the shipped list
  } cases[] = {
      {"en_US.UTF-8", 1}, {"en_GB.UTF-8", 1},      {"en_GB", 1},       {"th_TH.UTF-8", 2},
      {"zh_CN.UTF-8", 3}, {"zh_TW.UTF-8", 3},      {"uk_UA.UTF-8", 0}, {"uk_UA.UTF-8@euro", 0},
      // No listed language: English, not the list's first entry.
      {"de_DE.UTF-8", 1}, {"C.UTF-8", 1},          {"C", 1},           {"POSIX", 1},
      {"", 1},            {"_US", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageIndexFromSettings(&store, list, c.locale), c.index) << c.locale;
  }
  ASSERT_TRUE(store.OpenKey(platform::kProgramSettingsKey)->SetDword("LANGUAGE", 1054));
  EXPECT_EQ(LanguageIndexFromSettings(&store, list, "en_US.UTF-8"), 2) << "a stored choice wins";
}

// A list without English leaves an unlisted locale to the unset id.
TEST(LanguageIndexTest, WithoutEnglishAnUnlistedLocaleFallsToTheUnsetId) {
  Json::Value languages(Json::arrayValue);
  for (const auto& [name, id] : {std::pair{"uk", 1058}, std::pair{"zh_CN", 2052}}) {
    Json::Value entry;
    entry["Language_name"] = name;
    entry["Language_ID"] = id;
    languages.append(entry);
  }
  EXPECT_EQ(LanguageIdForLocale(languages, "de_DE.UTF-8"), kUnsetLanguageId);
  EXPECT_EQ(LanguageIdForLocale(languages, "C.UTF-8"), kUnsetLanguageId);
  EXPECT_EQ(LanguageIdForLocale(languages, "zh_CN.UTF-8"), 2052);
}

}  // namespace
