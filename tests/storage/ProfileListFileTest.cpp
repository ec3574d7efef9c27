#include "storage/ProfileListFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "storage/JsonAccess.h"
#include "tests/storage/ProfileTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;
using storagetest::Parse;
using testsupport::TempFolder;
using testsupport::TraceCapture;
namespace fs = std::filesystem;

const char kTemplate[] = R"({"profilename": "T", "profileUUID": "T", "Device": [{"Mode": 4}]})";

struct ListFolder {
  TempFolder folder;
  ListFolder() {
    folder.WriteFile("template.Json", kTemplate);
    // The folder holds the template too: it is no profile (its id is not its name).
  }
  ProfileListFile file{CDuiString(folder.str()), CDuiString(folder.str() + "template.Json")};
  Json::Value Read(const std::string& name) const { return Parse(folder.ReadFile(name)); }
  bool Exists(const std::string& name) const { return fs::exists(folder / name); }
};

std::string Profile(const std::string& name, const std::string& id) {
  return R"({"profilename": ")" + name + R"(", "profileUUID": ")" + id + R"(", "Device": []})";
}

TEST(ProfileListFileTest, FirstStartMakesOneProfileFromTheTemplate) {
  ListFolder f;
  const Json::Value list = f.file.LoadForStart(1);
  ASSERT_EQ(list["profilelist"].size(), 1u);
  const Json::Value& entry = list["profilelist"][0];
  const std::string id = entry["profileUUID"].asString();
  EXPECT_EQ(entry["profilename"], "Profile 1");
  EXPECT_EQ(entry["profileislink"], 0);
  EXPECT_EQ(entry["profilelinkmame"], "");
  EXPECT_EQ(list["profileselect"], 0);
  EXPECT_EQ(f.Read("ProfileList.ini"), list);
  Json::Value expected = Parse(kTemplate);
  expected["profilename"] = "Profile 1";
  expected["profileUUID"] = id;
  EXPECT_EQ(f.Read(id + ".Json"), expected);
}

TEST(ProfileListFileTest, DamagedListIsKeptAndRebuiltFromTheProfileFiles) {
  const char* damaged[] = {"{\"profilelist\": [", "[1, 2]", "{\"profilelist\": {}}", "\"text\""};
  for (const char* text : damaged) {
    ListFolder f;
    f.folder.WriteFile("ProfileList.ini", text);
    f.folder.WriteFile("2024_02_01_00_00_00_000.Json", Profile("Zweite", "2024_02_01_00_00_00_000"));
    f.folder.WriteFile("2024_01_01_00_00_00_000.Json", Profile("Erste", "2024_01_01_00_00_00_000"));
    f.folder.WriteFile("stray.Json", Profile("Stray", "other"));
    f.folder.WriteFile("broken.Json", "{");
    const Json::Value list = f.file.LoadForStart(1);
    ASSERT_EQ(list["profilelist"].size(), 2u) << text;
    EXPECT_EQ(list["profilelist"][0]["profilename"], "Erste");
    EXPECT_EQ(list["profilelist"][1]["profileUUID"], "2024_02_01_00_00_00_000");
    EXPECT_EQ(list["profileselect"], 0);
    EXPECT_EQ(f.folder.ReadFile("ProfileList.ini.bad"), text);
    EXPECT_EQ(f.Read("ProfileList.ini"), list);
  }
}

TEST(ProfileListFileTest, EmptyListKeepsOtherKeysAndNeedsNoBadCopy) {
  ListFolder f;
  f.folder.WriteFile("ProfileList.ini", R"({"profilelist": [], "extra": 5})");
  const Json::Value list = f.file.LoadForStart(3);
  EXPECT_EQ(list["profilelist"][0]["profilename"], "配置文件 1");
  EXPECT_EQ(list["extra"], 5);
  EXPECT_FALSE(f.Exists("ProfileList.ini.bad"));
}

TEST(ProfileListFileTest, UnusableIdsGetNewProfilesAndNoFileOutsideIsTouched) {
  ListFolder f;
  f.folder.WriteFile("victim.Json", "keep");
  f.folder.WriteFile("ProfileList.ini", R"({"profileselect": 9, "profilelist": [
      {"profilename": "Good", "profileUUID": "g"},
      {"profilename": "Empty", "profileUUID": ""},
      {"profilename": "Up", "profileUUID": "../victim"},
      {"profilename": "Slash", "profileUUID": "a/b"},
      {"profilename": "Back", "profileUUID": "a\\b"},
      {"profilename": "Number", "profileUUID": 7},
      "not an object"]})");
  TraceCapture trace;
  const Json::Value list = f.file.LoadForStart(1);
  const Json::Value& items = list["profilelist"];
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0]["profileUUID"], "g");
  for (Json::ArrayIndex i = 1; i < items.size(); ++i) {
    const std::string id = items[i]["profileUUID"].asString();
    EXPECT_EQ(id.size(), 23u) << i;
    EXPECT_EQ(f.Read(id + ".Json")["profilename"], items[i]["profilename"]) << i;
  }
  EXPECT_EQ(items[6]["profilename"], "");
  EXPECT_EQ(list["profileselect"], 0);
  EXPECT_EQ(trace.Count("unusable id"), 6u);
  EXPECT_EQ(f.folder.ReadFile("victim.Json"), "keep");
  EXPECT_EQ(f.Read("ProfileList.ini"), list);
  EXPECT_FALSE(f.file.RemoveProfile("../victim"));
  EXPECT_TRUE(fs::exists(f.folder.path().parent_path()));
}

TEST(ProfileListFileTest, UnchangedListIsNotRewritten) {
  ListFolder f;
  const std::string text =
      R"({"profileselect": 1, "profilelist": [{"profilename": "A", "profileUUID": "a"},)"
      R"( {"profilename": "B", "profileUUID": "b"}]})";
  f.folder.WriteFile("ProfileList.ini", text);
  EXPECT_EQ(f.file.LoadForStart(1)["profileselect"], 1);
  EXPECT_EQ(f.folder.ReadFile("ProfileList.ini"), text);
}

TEST(ProfileListFileTest, ChangesNeedTheListAsLongAsTheCallerSeesIt) {
  ListFolder f;
  TraceCapture trace;
  EXPECT_FALSE(f.file.ReadForChange(1)) << "missing";
  f.folder.WriteFile("ProfileList.ini", R"({"profilelist": [{}, {}]})");
  EXPECT_FALSE(f.file.ReadForChange(3)) << "shorter";
  f.folder.WriteFile("ProfileList.ini", R"({"profilelist": {}})");
  EXPECT_FALSE(f.file.ReadForChange(0)) << "no array";
  f.folder.WriteFile("ProfileList.ini", R"([])");
  EXPECT_FALSE(f.file.ReadForChange(0)) << "no object";
  EXPECT_EQ(trace.Count("nothing changed"), 4u);
  f.folder.WriteFile("ProfileList.ini", R"({"profilelist": [{}, {}]})");
  EXPECT_TRUE(f.file.ReadForChange(2));
}

TEST(ProfileListFileTest, SettingTheNameKeepsAnUnreadableFileAndCreatesAMissingOne) {
  ListFolder f;
  f.folder.WriteFile("bad.Json", "{\"Device\": [");
  EXPECT_EQ(f.file.SetProfileName("bad", "Neu"), 0);
  EXPECT_EQ(f.folder.ReadFile("bad.Json.bad"), "{\"Device\": [");
  EXPECT_EQ(f.Read("bad.Json"), Parse(R"({"profilename": "Neu"})"));

  EXPECT_EQ(f.file.SetProfileName("missing", "Neu"), 0);
  EXPECT_EQ(f.Read("missing.Json"), Parse(R"({"profilename": "Neu"})"));

  f.folder.WriteFile("same.Json", R"({"profilename":"Same","x":1})");
  EXPECT_EQ(f.file.SetProfileName("same", "Same"), 0);
  EXPECT_EQ(f.folder.ReadFile("same.Json"), R"({"profilename":"Same","x":1})") << "not rewritten";
  EXPECT_EQ(f.file.SetProfileName("same", "SAME"), 0);
  EXPECT_EQ(f.Read("same.Json"), Parse(R"({"profilename": "SAME", "x": 1})"));
}

TEST(ProfileListFileTest, MissingTemplateGivesAProfileOfTheKeysSet) {
  TempFolder folder;
  ProfileListFile file{CDuiString(folder.str()), CDuiString(folder.str() + "none.Json")};
  EXPECT_EQ(file.WriteProfileFromTemplate("Name", "id1"), 0);
  EXPECT_EQ(Parse(folder.ReadFile("id1.Json")),
            Parse(R"({"profilename": "Name", "profileUUID": "id1"})"));
}

}  // namespace
