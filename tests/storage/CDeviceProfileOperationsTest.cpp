#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dui/control/CComboUI.h"
#include "storage/CDeviceProfileUI.h"
#include "tests/storage/ProfileSelectorTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;
using storagetest::Parse;
using storagetest::ProfileBar;
using storagetest::Write;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const testsupport::TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    files[entry.path().filename().string()] = folder.ReadFile(entry.path().filename().string());
  return files;
}

// A started bar holding these profiles, the given one selected.
struct StartedBar : ProfileBar {
  StartedBar(const Names& names, int select = 0, int kind = 1, int language = 1)
      : ProfileBar(kind, language) {
    WriteProfiles(names, select, kind);
    selector->InitProfiles();
    notifications.clear();
  }
};

TEST(CDeviceProfileOperationsTest, AddTakesTheSmallestFreeNumber) {
  StartedBar bar({"Profile 1", "Profile 3"}, 1);
  bar.Combo()->GetItemAt(1)->SetText("PROFILE 3");
  bar.selector->AddProfile();
  bar.selector->AddProfile();
  EXPECT_EQ(bar.Items(), (Names{"Profile 1", "PROFILE 3", "Profile 2", "Profile 4"}));
  EXPECT_EQ(bar.selector->GetSelectedIndex(), 1) << "the combo stays";
  const Json::Value list = bar.List();
  EXPECT_EQ(list["profileselect"], 3) << "the list names the new profile";
  Json::Value expected = Parse(ProfileBar::ReadTemplate(1));
  expected["profilename"] = "Profile 2";
  expected["profileUUID"] = bar.IdAt(2);
  EXPECT_EQ(bar.ProfileAt(2), expected);
  EXPECT_NE(bar.IdAt(2), bar.IdAt(3));
  EXPECT_TRUE(bar.notifications.empty());
}

TEST(CDeviceProfileOperationsTest, AddEndsForEveryLanguageAndEmptyNames) {
  StartedBar bar({"", "Profile 1"}, 0, 1, 2);  // the default name takes the language's pattern
  bar.selector->AddProfile();
  EXPECT_EQ(bar.Items(), (Names{"", "โปรไฟล์ 1", "โปรไฟล์ 2"}));
  SetCurrentLanguageIndex(17);  // no pattern: the fallback's numbers are all free
  bar.selector->AddProfile();
  EXPECT_EQ(bar.Items().back(), "Profile 1");
}

TEST(CDeviceProfileOperationsTest, FiftyProfilesRefuseAddCopyAndImport) {
  Names names;
  for (int i = 1; i <= CDeviceProfileUI::MaxProfiles; ++i) names.push_back("P" + std::to_string(i));
  StartedBar bar(names);
  bar.folder.WriteFile("in.json", R"({"profilename": "x", "profileUUID": "y"})");
  const auto before = Snapshot(bar.folder);
  bar.selector->AddProfile();
  bar.selector->CopySelectedProfile();
  bar.selector->ImportProfile(CDuiString(bar.folder.str() + "in.json"));
  ASSERT_EQ(bar.messages.size(), 3u);
  for (const auto& m : bar.messages) {
    EXPECT_FALSE(m.hasOwner);
    EXPECT_FALSE(m.hasTitle);
    EXPECT_EQ(m.text, "message_text_30");
    EXPECT_EQ(m.dpi, 96);
    EXPECT_TRUE(m.isLanguageId);
    EXPECT_EQ(m.buttons, 0);
  }
  EXPECT_EQ(bar.Items().size(), 50u);
  EXPECT_EQ(Snapshot(bar.folder), before);

  bar.manager.SetDPI(144);
  bar.selector->AddProfile();
  EXPECT_EQ(bar.messages.back().dpi, 144);
}

TEST(CDeviceProfileOperationsTest, LongerListIsShownInFull) {
  Names names;
  for (int i = 1; i <= 53; ++i) names.push_back("P" + std::to_string(i));
  StartedBar bar(names);
  EXPECT_EQ(bar.Items().size(), 53u);
  bar.selector->AddProfile();
  EXPECT_EQ(bar.Items().size(), 53u);
  EXPECT_EQ(bar.messages.size(), 1u);
}

TEST(CDeviceProfileOperationsTest, CopyAppendsCopyUntilTheNameIsFree) {
  StartedBar bar({"A", "a COPY"}, 0, 2);
  Json::Value source = bar.ProfileAt(0);
  source["Device"][0]["Marker"] = 42;
  Write(bar, "p0.Json", source);
  bar.selector->CopySelectedProfile();
  EXPECT_EQ(bar.Items(), (Names{"A", "a COPY", "A copy copy"}));
  Json::Value expected = source;
  expected["profilename"] = "A copy copy";
  expected["profileUUID"] = bar.IdAt(2);
  EXPECT_EQ(bar.ProfileAt(2), expected);
  EXPECT_EQ(bar.List()["profileselect"], 0);
}

TEST(CDeviceProfileOperationsTest, ImportNamesAfterTheFileTitleWithAccumulatingSuffixes) {
  StartedBar bar({"Game", "Game(1)"});
  bar.folder.WriteFile("Game.json", R"({"profilename": "Other", "profileUUID": "p0",
      "Device": [{"Mode": 3}]})");
  bar.selector->ImportProfile(CDuiString(bar.folder.str() + "Game.json"));
  EXPECT_EQ(bar.Items(), (Names{"Game", "Game(1)", "Game(1)(2)"}));
  const Json::Value imported = bar.ProfileAt(2);
  EXPECT_EQ(imported["profilename"], "Game(1)(2)");
  EXPECT_NE(imported["profileUUID"], "p0");
  EXPECT_EQ(imported["Device"][0]["Mode"], 3);
  EXPECT_EQ(Parse(bar.folder.ReadFile("p0.Json"))["profilename"], "Game") << "not overwritten";
}

TEST(CDeviceProfileOperationsTest, DeleteKeepsAtLeastOneProfile) {
  struct Case {
    const char* name;
    Names names;
    int selected;
    Names left;
    int select;
  } cases[] = {
      {"first of three", {"A", "B", "C"}, 0, {"B", "C"}, 0},
      {"third of three", {"A", "B", "C"}, 2, {"A", "B"}, 1},
      {"only one", {"A"}, 0, {"A"}, 0},
  };
  for (const Case& c : cases) {
    StartedBar bar(c.names, c.selected);
    const std::string id = bar.IdAt(c.selected);
    bar.selector->DeleteSelectedProfile();
    EXPECT_EQ(bar.Items(), c.left) << c.name;
    EXPECT_EQ(bar.List()["profileselect"], c.select) << c.name;
    EXPECT_EQ(bar.List()["profilelist"].size(), c.left.size()) << c.name;
    EXPECT_EQ(fs::exists(bar.folder / (id + ".Json")), c.names.size() == 1) << c.name;
  }
}

TEST(CDeviceProfileOperationsTest, RenameResults) {
  struct Case {
    const char* name;
    const char* newName;
    int result;
    Names items;
  } cases[] = {
      {"blank", "  \t ", 2, {"Alpha", "Beta"}},
      {"empty", "", 2, {"Alpha", "Beta"}},
      {"other's name in capitals", "BETA", 0, {"Alpha", "Beta"}},
      {"own name in capitals", "ALPHA", 1, {"ALPHA", "Beta"}},
      {"new name", "Gamma", 1, {"Gamma", "Beta"}},
      {"Cyrillic capitals of another", "БЕТА", 1, {"БЕТА", "Beta"}},
  };
  for (const Case& c : cases) {
    StartedBar bar({"Alpha", "Beta"});
    EXPECT_EQ(bar.selector->RenameSelectedProfile(c.newName), c.result) << c.name;
    EXPECT_EQ(bar.Items(), c.items) << c.name;
    EXPECT_EQ(bar.List()["profilelist"][0]["profilename"], c.items[0]) << c.name;
    EXPECT_EQ(bar.ProfileAt(0)["profilename"], c.items[0]) << c.name;
    EXPECT_EQ(bar.selector->GetNameEditText(), c.result == 1 ? c.newName : "Alpha") << c.name;
  }
  StartedBar taken({"Ωmega", "бета"});
  EXPECT_EQ(taken.selector->RenameSelectedProfile("БЕТА"), 0);
}

TEST(CDeviceProfileOperationsTest, HeadsetResetKeepsTheUsersEqualisers) {
  StartedBar bar({"Mine"}, 0, 7);
  Json::Value profile = bar.ProfileAt(0);
  profile["Device"][0]["CustomEQNameInfo"] = Parse(R"(["Bass", "Voice"])");
  profile["Device"][0]["CustomEQHzValueInfo"] = Parse(R"([[1, 2], [3, 4]])");
  profile["Device"][0]["Volume"] = 99;
  Write(bar, "p0.Json", profile);
  bar.selector->ResetSelectedProfile();
  Json::Value expected = Parse(ProfileBar::ReadTemplate(7));
  expected["profilename"] = "Mine";
  expected["profileUUID"] = "p0";
  expected["Device"][0]["CustomEQNameInfo"] = profile["Device"][0]["CustomEQNameInfo"];
  expected["Device"][0]["CustomEQHzValueInfo"] = profile["Device"][0]["CustomEQHzValueInfo"];
  EXPECT_EQ(bar.ProfileAt(0), expected);
}

TEST(CDeviceProfileOperationsTest, KeyboardResetEqualsTheTemplate) {
  StartedBar bar({"Mine"});
  bar.folder.WriteFile("p0.Json", R"({"profilename": "Mine", "profileUUID": "p0", "Device": [{}]})");
  bar.selector->ResetSelectedProfile();
  Json::Value expected = Parse(ProfileBar::ReadTemplate(1));
  expected["profilename"] = "Mine";
  expected["profileUUID"] = "p0";
  EXPECT_EQ(bar.ProfileAt(0), expected);
}

TEST(CDeviceProfileOperationsTest, ExportThenImportGivesANewProfileNamedAfterTheFile) {
  StartedBar bar({"Mine"});
  testsupport::TempFolder outside;
  const CDuiString path(outside.str() + "Exported.json");
  bar.selector->ExportSelectedProfile(path);
  EXPECT_EQ(Parse(outside.ReadFile("Exported.json")), bar.ProfileAt(0));
  bar.selector->ImportProfile(path);
  EXPECT_EQ(bar.Items(), (Names{"Mine", "Exported"}));
  EXPECT_NE(bar.IdAt(1), "p0");
  Json::Value expected = bar.ProfileAt(0);
  expected["profilename"] = "Exported";
  expected["profileUUID"] = bar.IdAt(1);
  EXPECT_EQ(bar.ProfileAt(1), expected);
}

TEST(CDeviceProfileOperationsTest, ExportOfAnUnreadableProfileWritesNothing) {
  StartedBar bar({"Mine"});
  bar.folder.WriteFile("p0.Json", "{broken");
  testsupport::TempFolder outside;
  outside.WriteFile("keep.json", "user data");
  testsupport::TraceCapture trace;
  bar.selector->ExportSelectedProfile(CDuiString(outside.str() + "keep.json"));
  EXPECT_EQ(outside.ReadFile("keep.json"), "user data");
  EXPECT_TRUE(trace.Contains("not written"));
}

TEST(CDeviceProfileOperationsTest, ListGoneOrChangedBetweenOperationsLosesNothing) {
  const std::vector<std::pair<const char*, std::function<void(CDeviceProfileUI&)>>> operations = {
      {"select", [](CDeviceProfileUI& s) { s.SelectProfile(2, false); }},
      {"add", [](CDeviceProfileUI& s) { s.AddProfile(); }},
      {"delete", [](CDeviceProfileUI& s) { s.DeleteSelectedProfile(); }},
      {"copy", [](CDeviceProfileUI& s) { s.CopySelectedProfile(); }},
      {"import", [](CDeviceProfileUI& s) { s.ImportProfile("/nonexistent/Game.json"); }},
      {"reset", [](CDeviceProfileUI& s) { s.ResetSelectedProfile(); }},
      {"rename", [](CDeviceProfileUI& s) { EXPECT_EQ(s.RenameSelectedProfile("New"), -1); }},
  };
  const std::vector<std::pair<const char*, const char*>> damages = {
      {"removed", nullptr},
      {"truncated", "{\"profilelist\": [{\"profilename\": \"A\""},
      {"shorter", R"({"profilelist": [{"profilename": "A", "profileUUID": "p0"}]})"},
  };
  for (const auto& [damage, text] : damages) {
    for (const auto& [operation, run] : operations) {
      StartedBar bar({"A", "B", "C"}, 1);
      if (text)
        bar.folder.WriteFile("ProfileList.ini", text);
      else
        fs::remove(bar.folder / "ProfileList.ini");
      const auto before = Snapshot(bar.folder);
      testsupport::TraceCapture trace;
      run(*bar.selector);
      EXPECT_EQ(Snapshot(bar.folder), before) << damage << " " << operation;
      EXPECT_EQ(bar.Items(), (Names{"A", "B", "C"})) << damage << " " << operation;
      EXPECT_EQ(bar.selector->GetSelectedIndex(), 1) << damage << " " << operation;
      EXPECT_TRUE(trace.Contains("nothing changed")) << damage << " " << operation;
    }
  }
}

TEST(CDeviceProfileOperationsTest, UnwritableFolderKeepsComboAndListAsTheyWere) {
  StartedBar bar({"A", "B"}, 1, 7);
  bar.folder.WriteFile("Game.json", R"({"profilename": "x", "profileUUID": "y"})");
  const auto before = Snapshot(bar.folder);
  if (!storagetest::MakeUnwritable(bar.folder.path(), true)) {
    GTEST_SKIP() << "cannot make a folder unwritable";
  }
  testsupport::TraceCapture trace;
  bar.selector->AddProfile();
  bar.selector->CopySelectedProfile();
  bar.selector->ImportProfile(CDuiString(bar.folder.str() + "Game.json"));
  bar.selector->ResetSelectedProfile();
  const int renamed = bar.selector->RenameSelectedProfile("C");
  bar.selector->DeleteSelectedProfile();
  bar.selector->SelectProfile(0, false);
  storagetest::MakeUnwritable(bar.folder.path(), false);
  EXPECT_EQ(renamed, -1);
  EXPECT_EQ(bar.Items(), (Names{"A", "B"}));
  EXPECT_EQ(Snapshot(bar.folder), before);
  EXPECT_GE(trace.Count("could not be written"), 6u);
}

TEST(CDeviceProfileOperationsTest, UnusableIdsAreReplacedAndNoFileOutsideIsTouched) {
  ProfileBar bar;
  testsupport::TempFolder outside;
  outside.WriteFile("victim.Json", "keep");
  const std::string escape = "../" + outside.path().filename().string() + "/victim";
  Json::Value list = Parse(R"({"profileselect": 1, "profilelist": [{"profilename": "A", "profileUUID": "a"}]})");
  Json::Value bad(Json::objectValue);
  bad["profilename"] = "B";
  bad["profileUUID"] = escape;
  list["profilelist"].append(bad);
  Write(bar, "ProfileList.ini", list);
  bar.selector->InitProfiles();
  const std::string id = bar.IdAt(1);
  EXPECT_NE(id, escape);
  EXPECT_EQ(bar.selector->GetSelectedProfileId(), id);
  EXPECT_EQ(bar.ProfileAt(1)["profilename"], "B");
  // Put the escaping id back behind the selector's back and delete it.
  list["profilelist"][1]["profileUUID"] = escape;
  Write(bar, "ProfileList.ini", list);
  bar.selector->ResetSelectedProfile();
  bar.selector->ExportSelectedProfile(CDuiString(outside.str() + "out.json"));
  bar.selector->DeleteSelectedProfile();
  EXPECT_EQ(outside.ReadFile("victim.Json"), "keep");
  EXPECT_FALSE(fs::exists(outside / "out.json"));
  EXPECT_EQ(bar.Items(), Names{"A"});
}

}  // namespace
