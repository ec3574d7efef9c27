#include "storage/CDeviceProfileUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dui/control/COptionUI.h"
#include "tests/storage/ProfileSelectorTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;
using storagetest::Parse;
using storagetest::ProfileBar;
using Names = std::vector<std::string>;

bool HasItemSelect(const ProfileBar& bar) {
  return std::count(bar.notifications.begin(), bar.notifications.end(), "itemselect") > 0;
}

TEST(CDeviceProfileUITest, FirstStartMakesTheListAndAProfileFromTheTemplate) {
  ProfileBar bar(1, 1);
  ASSERT_NE(bar.selector, nullptr);
  bar.selector->InitProfiles();
  const std::string id = bar.IdAt(0);
  Json::Value expectedList = Parse(R"({"profilename": "Profile 1", "profileselect": 0,
      "profilelist": [{"profilename": "Profile 1", "profileislink": 0, "profilelinkmame": ""}]})");
  expectedList["profilelist"][0]["profileUUID"] = id;
  EXPECT_EQ(bar.List(), expectedList);
  Json::Value expectedProfile = Parse(ProfileBar::ReadTemplate(1));
  expectedProfile["profilename"] = "Profile 1";
  expectedProfile["profileUUID"] = id;
  EXPECT_EQ(bar.ProfileAt(0), expectedProfile);
  EXPECT_EQ(bar.Items(), Names{"Profile 1"});
  EXPECT_EQ(bar.selector->GetSelectedIndex(), 0);
  EXPECT_EQ(bar.selector->GetNameEditText(), "Profile 1");
  EXPECT_EQ(bar.selector->GetSelectedProfileId(), id);
  EXPECT_FALSE(HasItemSelect(bar));
}

TEST(CDeviceProfileUITest, RestartRetextsDefaultNamesIntoTheLanguage) {
  ProfileBar bar(1, 3);
  bar.WriteProfiles({"PROFILE 7", "Mine", "Profile 51", "配置文件 2", "профіль 3"}, 1);
  bar.selector->InitProfiles();
  const Names expected{"配置文件 7", "Mine", "Profile 51", "配置文件 2", "配置文件 3"};
  EXPECT_EQ(bar.Items(), expected);
  const Json::Value list = bar.List();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list["profilelist"][i]["profilename"], expected[i]) << i;
    EXPECT_EQ(bar.ProfileAt(i)["profilename"], expected[i]) << i;
  }
  EXPECT_EQ(list["profilename"], "Mine");
  EXPECT_EQ(bar.selector->GetSelectedIndex(), 1);
}

TEST(CDeviceProfileUITest, StoredSelectionIsSelectedWithoutNotification) {
  ProfileBar bar;
  bar.WriteProfiles({"A", "B", "C"}, 2);
  bar.selector->InitProfiles();
  EXPECT_EQ(bar.selector->GetSelectedIndex(), 2);
  EXPECT_EQ(bar.selector->GetSelectedProfileId(), "p2");
  EXPECT_EQ(bar.selector->GetNameEditText(), "C");
  EXPECT_FALSE(HasItemSelect(bar));

  bar.selector->SelectProfile(0, false);
  EXPECT_EQ(bar.List()["profileselect"], 0);
  EXPECT_EQ(bar.selector->GetSelectedProfileId(), "p0");
  bar.selector->SelectProfile(1, true);
  EXPECT_TRUE(HasItemSelect(bar));
}

TEST(CDeviceProfileUITest, SelectionOutsideTheListIsClampedAndWrittenBack) {
  ProfileBar bar;
  bar.WriteProfiles({"A", "B"}, 7);
  bar.selector->InitProfiles();
  EXPECT_EQ(bar.selector->GetSelectedIndex(), 0);
  EXPECT_EQ(bar.selector->GetSelectedProfileId(), "p0");
  EXPECT_EQ(bar.List()["profileselect"], 0);
}

TEST(CDeviceProfileUITest, PageTabsPerDeviceKind) {
  // Visibility of tabs 1 to 8 after the start.
  struct Case {
    int kind;
    std::vector<bool> visible;
  } cases[] = {
      {1, {true, true, true, true, false, false, false, false}},
      {2, {true, true, true, true, true, false, false, false}},
      {3, {true, false, false, false, false, false, false, false}},
      {7, {true, false, false, false, false, true, true, true}},
      {9, {true, true, true, true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    ProfileBar bar(c.kind);
    bar.selector->InitProfiles();
    for (int i = 0; i < CDeviceProfileUI::kPageTabCount; ++i) {
      EXPECT_EQ(bar.manager.FindControl(CDeviceProfileUI::kPageTabNames[i])->IsVisible(),
                c.visible[i])
          << "kind " << c.kind << " tab " << i + 1;
    }
  }
}

TEST(CDeviceProfileUITest, PageTabSelectionNeedsAllEightTabs) {
  ProfileBar bar;
  auto selected = [&bar] {
    std::vector<bool> states;
    for (const char* name : CDeviceProfileUI::kPageTabNames)
      states.push_back(static_cast<DuiLib::COptionUI*>(bar.manager.FindControl(name))->IsSelected());
    return states;
  };
  bar.selector->SelectPageTab(3);
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, true, false, false, false, false, false}));
  EXPECT_TRUE(bar.notifications.empty());

  std::string layout = storagetest::kProfileBarLayout;
  layout.erase(layout.find("<Option name=\"magic_Op_tab\""), std::string("<Option name=\"magic_Op_tab\" visible=\"false\"/>").size());
  ProfileBar partial(1, 1, layout.c_str());
  partial.selector->SelectPageTab(2);
  EXPECT_TRUE(static_cast<DuiLib::COptionUI*>(partial.manager.FindControl("deng_Op_tab"))->IsSelected());
}

TEST(CDeviceProfileUITest, MissingControlsGiveNeutralResults) {
  ProfileBar bar(1, 1, R"(<Window><DeviceProfile name="DeviceProfileItem"/></Window>)");
  ASSERT_NE(bar.selector, nullptr);
  bar.selector->InitProfiles();
  EXPECT_EQ(bar.List()["profilelist"].size(), 1u) << "the list is made all the same";
  EXPECT_EQ(bar.selector->GetSelectedIndex(), -1);
  EXPECT_EQ(bar.selector->GetNameEditText(), "");
  EXPECT_FALSE(bar.selector->IsProfileMenuVisible());
  EXPECT_EQ(bar.selector->GetSelectedProfileId(), "");
  EXPECT_EQ(bar.selector->RenameSelectedProfile("X"), 0);
  bar.selector->AddProfile();
  bar.selector->SelectPageTab(2);
  bar.selector->ShowProfileMenu(1);
  EXPECT_EQ(bar.List()["profilelist"].size(), 1u);
}

TEST(CDeviceProfileUITest, ProfileMenuShowsAndHides) {
  ProfileBar bar;
  EXPECT_FALSE(bar.selector->IsProfileMenuVisible());
  bar.selector->ShowProfileMenu(2);
  EXPECT_TRUE(bar.selector->IsProfileMenuVisible());
  bar.selector->ShowProfileMenu(0);
  EXPECT_FALSE(bar.selector->IsProfileMenuVisible());
}

TEST(CDeviceProfileUITest, LanguageIndexComesFromTheSettingsStore) {
  struct Case {
    const char* name;
    bool withStore;
    uint32_t id;
    const char* firstName;
  } cases[] = {
      {"no store", false, 1033, "Профіль 1"},
      {"unknown id", true, 9999, "Профіль 1"},
      {"Thai", true, 1054, "โปรไฟล์ 1"},
      {"Chinese", true, 2052, "配置文件 1"},
  };
  for (const Case& c : cases) {
    ProfileBar bar;
    bar.store.OpenKey(platform::kProgramSettingsKey)->SetDword("LANGUAGE", c.id);
    if (!c.withStore) SetShellSettingsStore(nullptr);
    bar.selector->InitProfiles();
    EXPECT_EQ(bar.Items(), Names{c.firstName}) << c.name;
  }
}

TEST(CDeviceProfileUITest, RenameDefaultProfilesRetextsComboListAndFilesTogether) {
  ProfileBar bar;
  bar.WriteProfiles({"Profile 1", "PROFILE 3", "Mine", "Profile 51", "Profile 2"}, 1);
  bar.selector->InitProfiles();
  bar.selector->RenameDefaultProfiles(1, 0);
  const Names expected{"Профіль 1", "Профіль 3", "Mine", "Profile 51", "Профіль 2"};
  EXPECT_EQ(bar.Items(), expected);
  EXPECT_EQ(bar.selector->GetNameEditText(), "Профіль 3");
  const Json::Value list = bar.List();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list["profilelist"][i]["profilename"], expected[i]) << i;
    EXPECT_EQ(bar.ProfileAt(i)["profilename"], expected[i]) << i;
  }
  EXPECT_EQ(list["profilename"], "Профіль 3");
  bar.selector->RenameDefaultProfiles(0, 2);
  EXPECT_EQ(bar.Items(), (Names{"โปรไฟล์ 1", "โปรไฟล์ 3", "Mine", "Profile 51", "โปรไฟล์ 2"}));
  EXPECT_EQ(bar.ProfileAt(1)["profilename"], "โปรไฟล์ 3");
  // A language without a pattern names with the fallback pattern.
  bar.selector->RenameDefaultProfiles(2, 9);
  EXPECT_EQ(bar.Items(), (Names{"Profile 1", "Profile 3", "Mine", "Profile 51", "Profile 2"}));
  EXPECT_EQ(bar.ProfileAt(1)["profilename"], "Profile 3");
}

TEST(CDeviceProfileUITest, RenameDefaultProfilesChangesNothingWhenTheListDoesNotMatch) {
  testsupport::TraceCapture trace;
  ProfileBar bar;
  bar.WriteProfiles({"Profile 1", "Mine"}, 0);
  bar.selector->InitProfiles();
  // Another list on disk than the combo shows, then none at all.
  bar.WriteProfiles({"Profile 1"}, 0);
  for (bool missing : {false, true}) {
    if (missing) std::filesystem::remove(bar.folder / "ProfileList.ini");
    bar.selector->RenameDefaultProfiles(1, 3);
    EXPECT_EQ(bar.Items(), (Names{"Profile 1", "Mine"})) << missing;
    EXPECT_EQ(Parse(bar.folder.ReadFile("p0.Json"))["profilename"], "Profile 1") << missing;
    EXPECT_EQ(bar.folder.ReadFile("ProfileList.ini").empty(), missing);
  }
  EXPECT_TRUE(trace.Contains("no longer matches"));
}

TEST(CDeviceProfileUITest, ScanListGivesProfilePaths) {
  ProfileBar bar;
  bar.folder.WriteFile("ProfileList.ini", R"({"profilelist": [{"profileUUID": "a"},
      {"profileUUID": "../x"}, {}]})");
  EXPECT_EQ(bar.selector->LoadProfileList(), 3);
  EXPECT_EQ(bar.selector->GetProfilePath(0), bar.folder.str() + "a.Json");
  EXPECT_EQ(bar.selector->GetProfilePath(1), "");
  EXPECT_EQ(bar.selector->GetProfilePath(2), "");
  EXPECT_EQ(bar.selector->GetProfilePath(3), "");
  std::filesystem::remove(bar.folder / "ProfileList.ini");
  EXPECT_EQ(bar.selector->LoadProfileList(), 0);
}

TEST(CDeviceProfileUITest, InvalidUtf8NamesShowReplacementCharacters) {
  ProfileBar bar;
  bar.folder.WriteFile("ProfileList.ini",
                       "{\"profilelist\": [{\"profilename\": \"Ga\xffme\", \"profileUUID\": \"a\"}]}");
  bar.selector->InitProfiles();
  EXPECT_EQ(bar.Items(), Names{"Ga\uFFFDme"});
  EXPECT_EQ(bar.selector->GetNameEditText(), "Ga\uFFFDme");
}

TEST(CDeviceProfileUITest, DamagedListIsRebuiltFromTheProfileFiles) {
  ProfileBar bar;
  bar.WriteProfiles({"Erste", "Zweite"}, 1);
  bar.folder.WriteFile("ProfileList.ini", "{\"profilelist\": [{\"profilename\": \"Er");
  bar.selector->InitProfiles();
  EXPECT_EQ(bar.Items(), (Names{"Erste", "Zweite"}));
  EXPECT_EQ(bar.selector->GetSelectedProfileId(), "p0");
  EXPECT_EQ(bar.folder.BadCopies("ProfileList.ini").size(), 1u);
}

TEST(CDeviceProfileUITest, UnreadableProfileFileIsKeptBeforeItsDefaultNameIsRetexted) {
  ProfileBar bar(1, 0);
  bar.WriteProfiles({"Profile 2"});
  bar.folder.WriteFile("p0.Json", "{\"Device\": [");
  testsupport::TraceCapture trace;
  bar.selector->InitProfiles();
  EXPECT_EQ(bar.folder.LastBadCopy("p0.Json"), "{\"Device\": [");
  EXPECT_EQ(Parse(bar.folder.ReadFile("p0.Json"))["profilename"], "Профіль 2");
  EXPECT_TRUE(trace.Contains("kept as"));
}

}  // namespace
