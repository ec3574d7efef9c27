#include "storage/CBasicProfiledata.h"

#include <gtest/gtest.h>

#include <errno.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"
#include "tests/support/ReadFaultScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;
using testsupport::TempFolder;

constexpr const char* kTemplate = R"({"profilename": "T", "Device": [{"LightInfo": {"Red": 9}}]})";

Json::Value Parse(const std::string& text) {
  std::optional<Json::Value> value = ParseJsonText(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(Json::Value());
}

class CBasicProfiledataTest : public ::testing::Test {
 protected:
  CBasicProfiledataTest() {
    folder_.WriteFile("template.Json", kTemplate);
    data_.SetDefaultProfilePath(Path("template.Json"));
    data_.SetUserProfilePath(Path("p.Json"));
  }
  CDuiString Path(const std::string& name) const { return CDuiString(folder_.str() + name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
  Json::Value FileJson(const std::string& name) const { return Parse(folder_.ReadFile(name)); }
  // Loads an entry from a profile file of the given text.
  Json::Value LoadText(const std::string& text) {
    folder_.WriteFile("p.Json", text);
    return data_.LoadEntry(Path("p.Json"));
  }

  TempFolder folder_;
  CBasicProfiledata data_;
};

// What a damaged-file case puts at p.Json.
enum class Put { Nothing, Text, Folder };

struct LoadCase {
  const char* name;
  Put put;
  std::string file;          // the text for Put::Text
  int readError = 0;         // injected on reading (and copying) p.Json
  int moveError = 0;         // injected on moving p.Json aside
  bool fromTemplate = true;  // the entry comes from the template
  bool kept = false;         // the original survives as a .bad copy
  bool stored = true;        // p.Json holds the loaded entry afterwards
  const char* reason = "";   // in the trace
  const char* profilename = "";  // in the rewritten file; "" when absent
};

TEST_F(CBasicProfiledataTest, DamagedProfileFilesAreKeptAndNeverOverwritten) {
  const std::string big = "{\"Device\": [" + std::string(JsonFileHelper::kMaxFileSize, ' ') + "]}";
  const std::string entryFive = R"({"profilename": "P", "Device": [{"LightInfo": {"Red": 5}}]})";
  const std::vector<LoadCase> cases = {
      {"no file", Put::Nothing, "", 0, 0, true, false, true,
       "p.Json has no device entry 0 (no file): filled from the template"},
      {"empty file", Put::Text, "", 0, 0, true, false, true, "is empty: taken as missing"},
      {"empty object", Put::Text, "{}", 0, 0, true, false, true,
       "p.Json has no device entry 0 (no \"Device\"): filled from the template"},
      {"no Device", Put::Text, R"({"profilename": "P", "profileUUID": "U"})", 0, 0, true, false,
       true, "p.Json has no device entry 0 (no \"Device\")", "P"},
      {"empty Device", Put::Text, R"({"profilename": "P", "Device": []})", 0, 0, true, false, true,
       "p.Json has no device entry 0 (\"Device\" holds 0 entries)", "P"},
      {"entry is null", Put::Text, R"({"profilename": "P", "Device": [null]})", 0, 0, true, false,
       true, "p.Json has no device entry 0 (device entry 0 is null)", "P"},
      {"entry is text", Put::Text, R"({"profilename": "P", "Device": ["x"]})", 0, 0, true, true,
       true, "device entry 0 is not an object", "P"},
      {"not JSON", Put::Text, "{\"profilename\": \"P\",\n\"x\": ", 0, 0, true, true, true,
       "not JSON at line 2"},
      {"root is an array", Put::Text, "[1, 2]", 0, 0, true, true, true, "not a JSON object"},
      {"Device is an object", Put::Text, R"({"profilename": "P", "Device": {"a": 1}})", 0, 0, true,
       true, true, "\"Device\" is not an array", "P"},
      {"wrong types", Put::Text, R"({"profilename": 5, "Device": 7})", 0, 0, true, true, true,
       "\"Device\" is not an array", "5"},
      {"NUL bytes", Put::Text, std::string(3, '\0'), 0, 0, true, true, true, "NUL byte"},
      {"NUL inside", Put::Text, std::string("{\"Device\": [\0{}]}", 16), 0, 0, true, true, true,
       "a NUL byte at offset 12"},
      {"over 16 MiB", Put::Text, big, 0, 0, true, true, true, "larger than 16 MiB"},
      {"a folder", Put::Folder, "", 0, 0, true, true, true, "a folder"},
      {"permission denied", Put::Text, entryFive, EACCES, 0, true, true, true,
       "permission denied"},
      {"input/output error", Put::Text, entryFive, EIO, 0, true, true, true,
       "input/output error"},
      {"unreadable and immovable", Put::Text, entryFive, EACCES, EACCES, true, false, false,
       "permission denied"},
      {"entry present", Put::Text, entryFive, 0, 0, false, false, true, "", "P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_ / "p.Json");
    for (const std::string& name : folder_.BadCopies("p.Json")) {
      std::filesystem::remove_all(folder_ / name);
    }
    if (c.put == Put::Text) folder_.WriteFile("p.Json", c.file);
    if (c.put == Put::Folder) std::filesystem::create_directory(folder_ / "p.Json");
    testsupport::TraceCapture trace;
    Json::Value entry;
    {
      testsupport::ReadFaultScope fault(Path("p.Json").str(), c.readError, c.moveError);
      entry = data_.LoadEntry(Path("p.Json"));
      EXPECT_EQ(data_.GetLightInfo().Red, c.fromTemplate ? 9 : 5);
      EXPECT_EQ(entry["LightInfo"]["Red"].asInt(), c.fromTemplate ? 9 : 5);
      // A file that could not be kept is never written, by loads or saves.
      if (!c.stored) {
        EXPECT_EQ(data_.SaveEntry(), CBasicProfiledata::kNotStored);
      }
    }
    EXPECT_EQ(folder_.BadCopies("p.Json").size(), c.kept ? 1u : 0u);
    if (c.kept && c.put == Put::Folder) {
      EXPECT_TRUE(std::filesystem::is_directory(folder_ / folder_.BadCopies("p.Json")[0]));
    } else if (c.kept) {
      EXPECT_EQ(folder_.LastBadCopy("p.Json"), c.file);
    }
    if (*c.reason) {
      EXPECT_TRUE(trace.Contains(c.reason)) << c.reason;
    }
    if (c.kept) {
      EXPECT_TRUE(trace.Contains("kept as") || trace.Contains("moved to"));
    }
    if (!c.stored) {
      EXPECT_EQ(folder_.ReadFile("p.Json"), c.file);  // untouched
      EXPECT_TRUE(trace.Contains("nothing is written in its place"));
      continue;
    }
    const Json::Value written = FileJson("p.Json");
    EXPECT_EQ(written["Device"][0]["LightInfo"]["Red"].asInt(), c.fromTemplate ? 9 : 5);
    EXPECT_EQ(written.get("profilename", "").asString(), c.profilename);
    if (!c.fromTemplate) {
      EXPECT_EQ(folder_.ReadFile("p.Json"), c.file);  // not rewritten
    }
  }
}

TEST_F(CBasicProfiledataTest, BadCopiesNeverOverwriteEachOtherAndTheNewestTenStay) {
  for (int i = 0; i < 12; ++i) {
    const std::string text = "damaged " + std::to_string(i);
    folder_.WriteFile("p.Json", text);
    data_.LoadEntry(Path("p.Json"));
    EXPECT_EQ(folder_.LastBadCopy("p.Json"), text);
  }
  const std::vector<std::string> copies = folder_.BadCopies("p.Json");
  ASSERT_EQ(copies.size(), 10u);
  EXPECT_EQ(folder_.ReadFile(copies.front()), "damaged 2");
}

TEST_F(CBasicProfiledataTest, WithoutAPathTheTemplateLivesInMemoryAndNothingIsWritten) {
  data_.ClearUserProfilePath();
  const Json::Value entry = data_.LoadEntry(data_.GetUserProfilePath());
  EXPECT_EQ(entry["LightInfo"]["Red"].asInt(), 9);
  LightInfo info = data_.GetLightInfo();
  info.Red = 1;
  data_.SetLightInfo(info);
  EXPECT_EQ(data_.SaveEntry(), CBasicProfiledata::kNotStored);
  EXPECT_EQ(data_.GetLightInfo().Red, 1);
  const std::vector<std::string> expected = {"template.Json"};
  std::vector<std::string> files;
  for (const auto& file : std::filesystem::directory_iterator(folder_.path())) {
    files.push_back(file.path().filename().string());
  }
  EXPECT_EQ(files, expected);
}

TEST_F(CBasicProfiledataTest, UnparsableFileKeepsUnknownMembersWhenOnlyDeviceIsWrong) {
  LoadText(R"({"profilename": "P", "profileUUID": "U", "extra": [1], "Device": 7})");
  const Json::Value written = FileJson("p.Json");
  EXPECT_EQ(written["profileUUID"].asString(), "U");
  EXPECT_EQ(written["extra"][0].asInt(), 1);
  EXPECT_TRUE(written["Device"].isArray());
}

TEST_F(CBasicProfiledataTest, MissingTemplateGivesANullEntryAndZeroGetters) {
  data_.SetDefaultProfilePath(Path("no-template.Json"));
  const Json::Value entry = LoadText(R"({"profilename": "P"})");
  EXPECT_TRUE(entry.isNull());
  EXPECT_EQ(folder_.ReadFile("p.Json"),
            "{\n   \"Device\" : [ null ],\n   \"profilename\" : \"P\"\n}\n\n");
  const LightInfo info = data_.GetLightInfo();
  EXPECT_EQ(info.SelectItem + info.Red + info.MultiColor, 0);
  EXPECT_TRUE(data_.GetLightList().empty());
  EXPECT_TRUE(data_.GetKeyList().empty());
  EXPECT_TRUE(data_.GetCustomLightEffect().empty());
}

struct LightCase {
  const char* name;
  const char* lightInfo;
  uint8_t multiColor;
  uint8_t red;
  uint8_t selectItem;
};

TEST_F(CBasicProfiledataTest, GetLightInfoReadsBytesAndFlags) {
  const std::vector<LightCase> cases = {
      {"multicolour 7 reads 1, red 300 reads 44", R"({"MultiColor": 7, "Red": 300})", 1, 44, 0},
      {"red as text reads 0", R"({"Red": "255", "SelectItem": 3})", 0, 0, 3},
      {"1e30 reads 0", R"({"Red": 1e30, "MultiColor": true})", 1, 0, 0},
      {"integral real", R"({"Red": 12.0, "SelectItem": -1})", 0, 12, 255},
      {"LightInfo as an array", R"([1, 2, 3])", 0, 0, 0},
      {"LightInfo as text", R"("x")", 0, 0, 0},
  };
  for (const auto& c : cases) {
    LoadText(std::string(R"({"Device": [{"LightInfo": )") + c.lightInfo + "}]}");
    const LightInfo info = data_.GetLightInfo();
    EXPECT_EQ(info.MultiColor, c.multiColor) << c.name;
    EXPECT_EQ(info.Red, c.red) << c.name;
    EXPECT_EQ(info.SelectItem, c.selectItem) << c.name;
  }
}

TEST_F(CBasicProfiledataTest, SetLightInfoRoundTripsAndWritesFlagsAsIntegers) {
  LoadText(R"({"profilename": "P", "Device": [{"LightInfo": {"Unknown": 1, "Red": 1}}]})");
  const LightInfo info{3, 4, 2, 1, 1, 10, 20, 30, 5, 6, 7};
  data_.SetLightInfo(info);
  ASSERT_EQ(data_.SaveEntry(), 0);
  const LightInfo got = data_.GetLightInfo();
  EXPECT_EQ(std::memcmp(&info, &got, sizeof info), 0);

  CBasicProfiledata reloaded;
  reloaded.LoadEntry(Path("p.Json"));
  const LightInfo back = reloaded.GetLightInfo();
  EXPECT_EQ(std::memcmp(&info, &back, sizeof info), 0);
  const std::string text = folder_.ReadFile("p.Json");
  EXPECT_NE(text.find("\"MultiColor\" : 1"), std::string::npos);
  EXPECT_EQ(text.find("Unknown"), std::string::npos);
  EXPECT_EQ(text.find("true"), std::string::npos);
  EXPECT_EQ(FileJson("p.Json")["profilename"].asString(), "P");
}

TEST_F(CBasicProfiledataTest, AudioLightInfoRoundTrips) {
  LoadText(
      R"({"Device": [{"AudioLightInfo": {"AudioMode": 2, "7ColorFlags": 5, "FgColorB": 256}}]})");
  AudioLightInfo info = data_.GetAudioLightInfo();
  EXPECT_EQ(info.AudioMode, 2);
  EXPECT_EQ(info.SevenColorFlags, 1);
  EXPECT_EQ(info.FgColorB, 0);
  info = {1, 2, 3, 4, 5, 6, 7, 1, 1};
  data_.SetAudioLightInfo(info);
  const AudioLightInfo back = data_.GetAudioLightInfo();
  EXPECT_EQ(std::memcmp(&info, &back, sizeof info), 0);
}

TEST_F(CBasicProfiledataTest, LightListMarksNullItemsAbsent) {
  LoadText(R"({"Device": [{"LightList": [
      {"LEDREGMode": 2, "LEDBrightness": 3, "LEDSpeed": 4, "LEDMultiColor": 9,
       "LEDDirection": 1, "red": 1, "green": 2, "blue": 3},
      null, "text", {}]}]})");
  const std::vector<LightListEntry> leds = data_.GetLightList();
  ASSERT_EQ(leds.size(), 4u);
  EXPECT_EQ(leds[0].present, 1);
  EXPECT_EQ(leds[0].LEDMultiColor, 1);
  EXPECT_EQ(leds[0].LEDSpeed, 4);
  EXPECT_EQ(leds[0].blue, 3);
  EXPECT_EQ(leds[1].present, 0);
  EXPECT_EQ(leds[1].LEDREGMode, 0);
  EXPECT_EQ(leds[2].present, 0);
  EXPECT_EQ(leds[3].present, 1);
  LoadText(R"({"Device": [{"LightList": {"0": {}}}]})");
  EXPECT_TRUE(data_.GetLightList().empty());
}

TEST_F(CBasicProfiledataTest, KeyListUnpacksAndSetsOnlyAssignments) {
  LoadText(R"({"Device": [{"KeyList": [
      {"Assignment": 2097408, "DefaultAssignment": 1048832},
      {"Assignment": 1}, "text", {"Assignment": 3, "DefaultAssignment": 3}]}]})");
  std::vector<KeyListEntry> keys = data_.GetKeyList();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].current.group, 0x20);  // 0x20 << 16 | 1 << 8
  EXPECT_EQ(keys[0].current.value, 1);
  EXPECT_EQ(keys[0].current.code, 0);
  EXPECT_EQ(keys[0].defaults.group, 0x10);
  EXPECT_EQ(keys[1].current.key, 1);
  EXPECT_EQ(keys[1].defaults.group + keys[1].defaults.value + keys[1].defaults.code, 0);
  EXPECT_EQ(keys[2].current.code, 0);

  // Shorter: items beyond the list stay as they were.
  std::vector<KeyListEntry> shorter(2);
  shorter[0].current = {0, 0x30, 0xE9, 0x1FF};  // only the code's low byte is kept
  data_.SetKeyList(shorter);
  data_.SaveEntry();
  Json::Value list = FileJson("p.Json")["Device"][0]["KeyList"];
  EXPECT_EQ(list[0]["Assignment"].asInt(), 0x30E9FF);
  EXPECT_EQ(list[0]["DefaultAssignment"].asInt(), 1048832);
  EXPECT_EQ(list[1]["Assignment"].asInt(), 0);
  EXPECT_EQ(list[3]["Assignment"].asInt(), 3);
  EXPECT_EQ(list.size(), 4u);

  // Longer: new items carry only "Assignment"; the text item becomes an object.
  std::vector<KeyListEntry> longer(6);
  longer[5].current = {5, 0x70, 2, 1};
  data_.SetKeyList(longer);
  data_.SaveEntry();
  list = FileJson("p.Json")["Device"][0]["KeyList"];
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[5], Parse(R"({"Assignment": 7340545})"));
  EXPECT_EQ(list[2], Parse(R"({"Assignment": 0})"));
  EXPECT_EQ(list[3]["DefaultAssignment"].asInt(), 3);

  LoadText(R"({"Device": [{"KeyList": {"Assignment": 1}}]})");
  EXPECT_TRUE(data_.GetKeyList().empty());
}

TEST_F(CBasicProfiledataTest, CustomLightEffectIsReadBesideTheLightList) {
  folder_.WriteFile("lights/ovrin_light.config", R"({"LightInfo": [[
      {"Guid": "effect", "LightName": "A"}, {"Guid": "../escape"}, {"Guid": "a/b"},
      {"Guid": ""}, {"LightName": "no guid"}]]})");
  folder_.WriteFile("lights/effect.light", R"({"LEDEffectList": [
      {"LEDREGMode": 1, "LEDDirection": 1, "LEDBrightness": 4, "LEDSpeed": 2,
       "LEDMultiColor": 0, "red": 300, "green": 2, "blue": 3, "Time": 1500, "Cyle": -1},
      {"Time": "x"}]})");
  folder_.WriteFile("escape.light", R"({"LEDEffectList": [{}]})");
  folder_.WriteFile("a/b.light", R"({"LEDEffectList": [{}]})");
  LoadText(R"({"Device": [{"LightInfo": {"SelectItem": 0}}]})");
  data_.GetLightInfo();
  EXPECT_TRUE(data_.GetCustomLightEffect().empty());  // no list loaded yet

  data_.LoadCustomLightList(Path("lights/ovrin_light.config"));
  std::vector<LightEffectStep> steps = data_.GetCustomLightEffect();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].red, 44);
  EXPECT_EQ(steps[0].Time, 1500);
  EXPECT_EQ(steps[0].Cyle, -1);
  EXPECT_EQ(steps[1].Time, 0);
  for (uint8_t mode : {1, 2, 3, 4, 5, 200}) {
    LightInfo info;
    info.SelectItem = mode;
    data_.SetLightInfo(info);
    EXPECT_TRUE(data_.GetCustomLightEffect().empty()) << int(mode);
  }
}

TEST_F(CBasicProfiledataTest, SaveEntryKeepsTheRestOfTheFileAndReportsFailure) {
  LoadText(R"({"profilename": "P", "profileUUID": "U", "Device": [{"LightInfo": {}}, {"x": 1}]})");
  data_.SetLightInfo(LightInfo{});
  ASSERT_EQ(data_.SaveEntry(), 0);
  const Json::Value written = FileJson("p.Json");
  EXPECT_EQ(written["profileUUID"].asString(), "U");
  EXPECT_EQ(written["Device"][1]["x"].asInt(), 1);

  data_.SetUserProfilePath(Path("missing-folder/p.Json"));
  testsupport::TraceCapture trace;
  LightInfo changed;
  changed.Red = 77;
  data_.SetLightInfo(changed);
  EXPECT_NE(data_.SaveEntry(), 0);
  EXPECT_EQ(data_.GetLightInfo().Red, 77);  // the change stays in memory
  EXPECT_TRUE(trace.Contains("WriteFileAtomically"));
}

TEST_F(CBasicProfiledataTest, WriteEntryOfAForeignEntryLeavesOwnEntriesAlone) {
  LoadText(R"({"Device": [{"LightInfo": {"Red": 5}}]})");
  const Json::Value foreign = Parse(R"({"LightInfo": {"Red": 6}})");
  ASSERT_EQ(data_.WriteEntry(foreign, Path("p.Json")), 0);
  EXPECT_EQ(FileJson("p.Json")["Device"][0], foreign);
  EXPECT_EQ(data_.GetLightInfo().Red, 5);
  ASSERT_EQ(data_.SaveEntry(), 0);
  EXPECT_EQ(data_.GetLightInfo().Red, 5);  // lent to the write and given back
  EXPECT_EQ(FileJson("p.Json")["Device"][0]["LightInfo"]["Red"].asInt(), 5);
}

TEST_F(CBasicProfiledataTest, SaveOfAnUnreadableFileKeepsItFirst) {
  LoadText(R"({"Device": [{"LightInfo": {"Red": 5}}]})");
  folder_.WriteFile("p.Json", "garbage");
  EXPECT_EQ(data_.SaveEntry(), 0);
  EXPECT_EQ(folder_.LastBadCopy("p.Json"), "garbage");
  EXPECT_EQ(FileJson("p.Json")["Device"][0]["LightInfo"]["Red"].asInt(), 5);
}

TEST_F(CBasicProfiledataTest, OtherEntryTouchesOnlyTheOtherFile) {
  LoadText(R"({"Device": [{"KeyList": [{"Assignment": 1}]}]})");
  const std::string current = folder_.ReadFile("p.Json");
  folder_.WriteFile("other.Json",
                    R"({"profilename": "O", "Device": [{"KeyList": [{"Assignment": 2}]}]})");
  data_.LoadOtherEntry(Path("other.Json"));
  std::vector<KeyListEntry> keys = data_.GetOtherKeyList();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].current.code, 2);
  keys[0].current.code = 9;
  data_.SetOtherKeyList(keys);
  ASSERT_EQ(data_.SaveOtherEntry(Path("other.Json")), 0);
  EXPECT_EQ(FileJson("other.Json")["Device"][0]["KeyList"][0]["Assignment"].asInt(), 9);
  EXPECT_EQ(FileJson("other.Json")["profilename"].asString(), "O");
  EXPECT_EQ(folder_.ReadFile("p.Json"), current);
  EXPECT_EQ(data_.GetKeyList()[0].current.code, 1);
}

TEST_F(CBasicProfiledataTest, DeviceIndexOutOfRangeReadsAndWritesNothing) {
  folder_.WriteFile("p.Json", R"({"Device": [{"LightInfo": {"Red": 5}}]})");
  const std::string before = folder_.ReadFile("p.Json");
  for (int index : {-1, 256, 1000000000}) {
    data_.SetDeviceIndex(index);
    EXPECT_TRUE(data_.LoadEntry(Path("p.Json")).isNull()) << index;
    EXPECT_NE(data_.SaveEntry(), 0) << index;
    EXPECT_EQ(folder_.ReadFile("p.Json"), before) << index;
  }
}

}  // namespace
