#include "storage/ProfileListFile.h"

#include <gtest/gtest.h>

#include <errno.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>
#include <string>

#include "platform/text/Utf8.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "tests/storage/ProfileTestSupport.h"
#include "tests/support/ReadFaultScope.h"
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
    EXPECT_EQ(f.folder.LastBadCopy("ProfileList.ini"), text);
    EXPECT_EQ(f.Read("ProfileList.ini"), list);
  }
}

struct ListCase {
  const char* name;
  std::optional<std::string> text;  // nullopt: a folder in the list's place
  int readError = 0;
  int moveError = 0;
  bool kept = true;     // the original survives as a .bad copy
  bool stored = true;   // the list was written and LoadForStart says so
  const char* reason = "";
};

TEST(ProfileListFileTest, DamagedListsAreKeptAndNeverOverwritten) {
  const std::string good = R"({"profileselect": 0, "profilelist": [)"
                           R"({"profilename": "Erste", "profileUUID": "2024_01_01_00_00_00_000"}]})";
  const std::vector<ListCase> cases = {
      {"empty", "", 0, 0, false, true, "is empty: taken as missing"},
      {"not JSON", "{\"profilelist\": [", 0, 0, true, true, "not JSON at line 1"},
      {"wrong types", R"({"profilelist": {}})", 0, 0, true, true, "is not an array"},
      {"root is an array", "[1, 2]", 0, 0, true, true, "not a JSON object"},
      {"NUL bytes", std::string("\0\0{}", 4), 0, 0, true, true, "NUL byte"},
      {"over 16 MiB",
       "{\"profilelist\": [" + std::string(JsonFileHelper::kMaxFileSize, ' ') + "]}", 0, 0,
       true, true, "larger than 16 MiB"},
      {"a folder", std::nullopt, 0, 0, true, true, "a folder"},
      {"permission denied", good, EACCES, 0, true, true, "permission denied"},
      {"input/output error", good, EIO, 0, true, true, "input/output error"},
      {"unreadable and immovable", good, EACCES, EACCES, false, false, "permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListFolder f;
    f.folder.WriteFile("2024_01_01_00_00_00_000.Json",
                       Profile("Erste", "2024_01_01_00_00_00_000"));
    if (c.text) {
      f.folder.WriteFile("ProfileList.ini", *c.text);
    } else {
      fs::create_directory(f.folder / "ProfileList.ini");
    }
    TraceCapture trace;
    bool stored = false;
    Json::Value list;
    {
      testsupport::ReadFaultScope fault(f.file.ListPath().str(), c.readError, c.moveError);
      list = f.file.LoadForStart(1, &stored);
    }
    // The program goes on with the profiles the folder holds.
    ASSERT_EQ(list["profilelist"].size(), 1u);
    EXPECT_EQ(list["profilelist"][0]["profilename"], "Erste");
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(f.folder.BadCopies("ProfileList.ini").size(), c.kept ? 1u : 0u);
    if (c.kept && c.text) {
      EXPECT_EQ(f.folder.LastBadCopy("ProfileList.ini"), *c.text);
    }
    if (c.stored) {
      EXPECT_EQ(f.Read("ProfileList.ini"), list);
    } else {
      EXPECT_EQ(f.folder.ReadFile("ProfileList.ini"), *c.text);  // untouched
    }
    if (*c.reason) {
      EXPECT_TRUE(trace.Contains(c.reason)) << c.reason;
    }
  }
}

// Bytes that are not UTF-8 cannot be written back as they were: the original
// is kept before the repaired list, all UTF-8, replaces it.
TEST(ProfileListFileTest, TextNotUtf8IsKeptBeforeARewrite) {
  ListFolder f;
  const std::string original = "{\"\xff\xfe\": [1], \"Device\": \"\xc3\"}";
  f.folder.WriteFile("ProfileList.ini", original);
  bool stored = false;
  const Json::Value list = f.file.LoadForStart(1, &stored);
  EXPECT_TRUE(stored);
  EXPECT_EQ(f.folder.LastBadCopy("ProfileList.ini"), original);
  const std::string written = f.folder.ReadFile("ProfileList.ini");
  EXPECT_TRUE(platform::IsValidUtf8(written)) << written;
  const Json::Value reread = Parse(written);
  EXPECT_EQ(reread["\xEF\xBF\xBD\xEF\xBF\xBD"], Parse("[1]"));
  EXPECT_EQ(reread["Device"], "\xEF\xBF\xBD");
  EXPECT_EQ(reread, list);  // memory holds what the file holds
  // A list that needs no repair is not rewritten, so nothing is kept either.
  f.file.LoadForStart(1);
  EXPECT_EQ(f.folder.BadCopies("ProfileList.ini").size(), 1u);
}

TEST(ProfileListFileTest, UnstoredFreshListMakesNoProfileFile) {
  ListFolder f;
  fs::create_directory(f.folder / "ProfileList.ini");
  f.folder.WriteFile("ProfileList.ini/inside", "x");
  bool stored = true;
  Json::Value list;
  {
    testsupport::ReadFaultScope fault(f.file.ListPath().str(), 0, EACCES);
    list = f.file.LoadForStart(1, &stored);
  }
  EXPECT_FALSE(stored);
  ASSERT_EQ(list["profilelist"].size(), 1u);  // the page still has a profile, in memory
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(f.folder.path())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"ProfileList.ini", "template.Json"}));
  EXPECT_EQ(f.folder.ReadFile("ProfileList.ini/inside"), "x");
}

TEST(ProfileListFileTest, EmptyListKeepsOtherKeysAndNeedsNoBadCopy) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"profilelist": [], "extra": 5})", "(\"profilelist\" is empty)"},
      {R"({"extra": 5})", "(no \"profilelist\")"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    ListFolder f;
    f.folder.WriteFile("ProfileList.ini", text);
    TraceCapture trace;
    const Json::Value list = f.file.LoadForStart(3);
    EXPECT_EQ(list["profilelist"][0]["profilename"], "配置文件 1");
    EXPECT_EQ(list["extra"], 5);
    EXPECT_TRUE(f.folder.BadCopies("ProfileList.ini").empty());
    EXPECT_TRUE(trace.Contains("ProfileList.ini names no profile " + std::string(reason)));
  }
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
  EXPECT_EQ(trace.Count("unusable \"profileUUID\""), 6u);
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

TEST(ProfileListFileTest, ASelectionOutsideTheListSelectsTheFirst) {
  struct Case {
    const char* select;
    int expected;
  } cases[] = {
      {"1", 1}, {"1.0", 1}, {"2", 0}, {"-1", 0}, {"1.5", 0}, {"\"1\"", 0}, {"null", 0},
      {"18446744073709551615", 0},  // reads as 0 through the guarded accessors
      {"10248191152060861999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    ListFolder f;
    f.folder.WriteFile("ProfileList.ini", std::string(R"({"profileselect": )") + c.select +
                                              R"(, "profilelist": [{"profilename": "A", "profileUUID": "a"},)"
                                              R"( {"profilename": "B", "profileUUID": "b"}]})");
    const Json::Value list = f.file.LoadForStart(1);
    ASSERT_TRUE(list["profileselect"].isInt64());
    EXPECT_EQ(list["profileselect"].asInt64(), c.expected);
  }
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
  EXPECT_EQ(f.folder.LastBadCopy("bad.Json"), "{\"Device\": [");
  EXPECT_EQ(f.Read("bad.Json"), Parse(R"({"profilename": "Neu"})"));

  EXPECT_EQ(f.file.SetProfileName("missing", "Neu"), 0);
  EXPECT_EQ(f.Read("missing.Json"), Parse(R"({"profilename": "Neu"})"));

  f.folder.WriteFile("same.Json", R"({"profilename":"Same","x":1})");
  EXPECT_EQ(f.file.SetProfileName("same", "Same"), 0);
  EXPECT_EQ(f.folder.ReadFile("same.Json"), R"({"profilename":"Same","x":1})") << "not rewritten";
  EXPECT_EQ(f.file.SetProfileName("same", "SAME"), 0);
  EXPECT_EQ(f.Read("same.Json"), Parse(R"({"profilename": "SAME", "x": 1})"));

  const std::string cp936 = "{\"profilename\":\"Old\",\"note\":\"\xd6\xd0\"}";
  f.folder.WriteFile("cp936.Json", cp936);
  EXPECT_EQ(f.file.SetProfileName("cp936", "Neu"), 0);
  EXPECT_EQ(f.folder.LastBadCopy("cp936.Json"), cp936);
  EXPECT_EQ(f.Read("cp936.Json"),
            Parse("{\"profilename\": \"Neu\", \"note\": \"\xEF\xBF\xBD\xEF\xBF\xBD\"}"));
}

TEST(ProfileListFileTest, MissingTemplateGivesAProfileOfTheKeysSet) {
  TempFolder folder;
  ProfileListFile file{CDuiString(folder.str()), CDuiString(folder.str() + "none.Json")};
  TraceCapture trace;
  EXPECT_EQ(file.WriteProfileFromTemplate("Name", "id1"), 0);
  EXPECT_EQ(Parse(folder.ReadFile("id1.Json")),
            Parse(R"({"profilename": "Name", "profileUUID": "id1"})"));
  EXPECT_TRUE(trace.Contains("id1.Json: no readable document to start from"));
}

}  // namespace
