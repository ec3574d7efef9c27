// The macro index and macro files: the one delay rule, the index edits that
// repair a damaged or mismatched index, Guids, and the byte copy of export
// and import.
#include "storage/MacroFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/FileRead.h"
#include "storage/JsonReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;

Json::Value Parse(const std::string& text) { return ParseJsonText(text).value_or(Json::Value()); }

TEST(MacroFilesTest, DelayReadsAsSignedDecimalClampedTo65535) {
  struct Case {
    const char* name;
    Json::Value delay;
    uint16_t expected;
  };
  const Case cases[] = {
      {"above the range", "70000", 65535},
      {"largest", "65535", 65535},
      {"negative text", "-5", 65535},
      {"negative number", -5, 65535},
      {"minus zero", "-0", 0},
      {"trailing letters", "12abc", 12},
      {"blanks and sign", "  +40", 40},
      {"leading zeros", "00120", 120},
      {"number zero", 0, 0},
      {"real number", 12.9, 12},
      {"huge real", 1e30, 65535},
      {"no digits", "soon", 0},
      {"missing", Json::Value(), 0},
      {"wrong kind", Json::Value(Json::arrayValue), 0},
      {"saturating text", "99999999999999999999", 65535},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadMacroDelay(c.delay), c.expected) << c.name;
}

TEST(MacroFilesTest, EventsKeepOnlyObjectsOfAnArray) {
  testsupport::TempFolder folder;
  struct Case {
    const char* name;
    const char* text;
    size_t events;
  };
  const Case cases[] = {
      {"two events", R"({"Events": [{"Type": 10}, {"Type": 1}]})", 2},
      {"items of other kinds skipped", R"({"Events": [null, 5, {"Type": 1}, "x"]})", 1},
      {"Events an object", R"({"Events": {"Type": 10}})", 0},
      {"root an array", R"([{"Events": [{}]}])", 0},
      {"no Events", R"({"Version": 64})", 0},
      {"empty file", "", 0},
      {"not JSON", "{\"Events\": [", 0},
  };
  for (const Case& c : cases) {
    folder.WriteFile("m.mac", c.text);
    EXPECT_EQ(ReadMacroEvents(folder.str() + "m.mac").size(), c.events) << c.name;
  }
  EXPECT_TRUE(ReadMacroEvents(folder.str() + "missing.mac").empty());
}

TEST(MacroFilesTest, WrittenFileIsStyledWithVersion64AndNoEventsWhenEmpty) {
  testsupport::TempFolder folder;
  const CDuiString path = folder.str() + "g.mac";
  ASSERT_EQ(WriteMacroFile(path, "macro_1", "g", {Parse(R"({"Action": "down", "Button": 4,
      "Delay": "120", "Type": 10, "Extra": [1, 2]})")}),
            0);
  EXPECT_EQ(folder.ReadFile("g.mac"),
            "{\n"
            "   \"Events\" : [\n"
            "      {\n"
            "         \"Action\" : \"down\",\n"
            "         \"Button\" : 4,\n"
            "         \"Delay\" : \"120\",\n"
            "         \"Extra\" : [ 1, 2 ],\n"
            "         \"Type\" : 10\n"
            "      }\n"
            "   ],\n"
            "   \"Guid\" : \"g\",\n"
            "   \"MacroName\" : \"macro_1\",\n"
            "   \"Version\" : 64\n"
            "}\n\n");
  ASSERT_EQ(WriteMacroFile(path, "macro_1", "g", {}), 0);
  const Json::Value empty = Parse(folder.ReadFile("g.mac"));
  EXPECT_FALSE(empty.isMember("Events"));
  EXPECT_EQ(empty["Version"].asInt(), 64);
}

TEST(MacroFilesTest, IndexReadsEntriesAsValidText) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config",
                   "{\"MacroInfo\": [{\"MacroName\": \"a\\u00e9\", \"Guid\": \"g1\"}, 7,"
                   " {\"MacroName\": \"bad \xff\", \"Guid\": 3}]}");
  const std::vector<MacroIndexEntry> entries = ReadMacroIndex(folder.str());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name.str(), "a\xc3\xa9");
  EXPECT_EQ(entries[1].guid.str(), "");
  EXPECT_EQ(entries[2].name.str(), "bad \xef\xbf\xbd");
  EXPECT_EQ(entries[2].guid.str(), "");
  EXPECT_EQ(ReadMacroCount(folder.str()), 3);
  EXPECT_TRUE(ReadMacroIndex(folder.str() + "none/").empty());
  EXPECT_TRUE(ReadMacroIndex("").empty());
}

// What an edit writes, for indexes that do and do not match the list.
TEST(MacroFilesTest, IndexEditsRepairTheIndexBeforeChangingIt) {
  const std::vector<MacroIndexEntry> rows = {{"one", "g1"}, {"two", "g2"}};
  const auto append = [](Json::Value& info) {
    Json::Value entry;
    entry["MacroName"] = "three";
    entry["Guid"] = "g3";
    info.append(entry);
  };
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no file
    const char* trace;
    const char* expected;
  };
  const Case cases[] = {
      {"matching index keeps extra members",
       R"({"MacroInfo": [{"MacroName": "one", "Guid": "g1", "X": 1},
                         {"MacroName": "two", "Guid": "g2"}], "Y": 2})",
       nullptr, R"([{"MacroName":"one","Guid":"g1","X":1},{"MacroName":"two","Guid":"g2"},
                    {"MacroName":"three","Guid":"g3"}])"},
      {"short index rebuilt", R"({"MacroInfo": [{"MacroName": "one", "Guid": "g1"}]})",
       "rebuilt from the list",
       R"([{"MacroName":"one","Guid":"g1"},{"MacroName":"two","Guid":"g2"},
           {"MacroName":"three","Guid":"g3"}])"},
      {"reordered index rebuilt",
       R"({"MacroInfo": [{"MacroName": "two", "Guid": "g2"}, {"MacroName": "one", "Guid": "g1"}]})",
       "rebuilt from the list",
       R"([{"MacroName":"one","Guid":"g1"},{"MacroName":"two","Guid":"g2"},
           {"MacroName":"three","Guid":"g3"}])"},
      {"damaged index kept aside", "{\"MacroInfo\": [", "is damaged",
       R"([{"MacroName":"one","Guid":"g1"},{"MacroName":"two","Guid":"g2"},
           {"MacroName":"three","Guid":"g3"}])"},
      {"missing index", nullptr, nullptr,
       R"([{"MacroName":"one","Guid":"g1"},{"MacroName":"two","Guid":"g2"},
           {"MacroName":"three","Guid":"g3"}])"},
  };
  for (const Case& c : cases) {
    testsupport::TempFolder folder;
    if (c.stored) folder.WriteFile("macro.config", c.stored);
    testsupport::TraceCapture trace;
    ASSERT_TRUE(EditMacroIndex(folder.str(), rows, append)) << c.name;
    const Json::Value written = Parse(folder.ReadFile("macro.config"));
    EXPECT_EQ(written["MacroInfo"], Parse(c.expected)) << c.name;
    if (c.trace) {
      EXPECT_TRUE(trace.Contains(c.trace)) << c.name;
    }
    if (c.stored && std::string(c.name) == "damaged index kept aside") {
      EXPECT_EQ(folder.LastBadCopy("macro.config"), c.stored);
    }
  }
}

TEST(MacroFilesTest, IndexEditWritesInvalidNamesBackValidKeepingTheOriginal) {
  testsupport::TempFolder folder;
  const std::string original = "{\"MacroInfo\": [{\"MacroName\": \"x\xff\", \"Guid\": \"g1\"}]}";
  folder.WriteFile("macro.config", original);
  ASSERT_TRUE(EditMacroIndex(folder.str(), {{"x\xef\xbf\xbd", "g1"}}, [](Json::Value&) {}));
  EXPECT_NE(folder.ReadFile("macro.config").find("x\xef\xbf\xbd"), std::string::npos);
  EXPECT_EQ(folder.ReadFile("macro.config").find('\xff'), std::string::npos);
  EXPECT_EQ(folder.LastBadCopy("macro.config"), original);
}

TEST(MacroFilesTest, IndexEditFailsWithoutAWritableFolder) {
  testsupport::TraceCapture trace;
  EXPECT_FALSE(EditMacroIndex("/proc/none/", {}, [](Json::Value&) {}));
  EXPECT_TRUE(trace.Contains("writing the macro index failed"));
}

TEST(MacroFilesTest, GuidsAreFileNamesAndNeverRepeat) {
  testsupport::TempFolder folder;
  for (const char* bad : {"", "..", "../x", "a/b", "a\\b"})
    EXPECT_FALSE(MacroFilePath(folder.str(), bad).has_value()) << bad;
  EXPECT_EQ(MacroFilePath(folder.str(), "2024_01_01")->str(), folder.str() + "2024_01_01.mac");

  std::vector<MacroIndexEntry> taken;
  for (int i = 0; i < 20; ++i) {
    const std::string guid = NewMacroGuid(folder.str(), taken);
    for (const MacroIndexEntry& entry : taken) ASSERT_NE(entry.guid.str(), guid);
    taken.push_back({"m", guid});
    folder.WriteFile(guid + ".mac", "");
  }
}

TEST(MacroFilesTest, CopyIsByteForByteAndSafeOntoItself) {
  testsupport::TempFolder folder;
  const std::string bytes = "{\r\n\"Events\": []}\r\n\xff";
  folder.WriteFile("a.mac", bytes);
  ASSERT_TRUE(CopyMacroFile(folder.str() + "a.mac", folder.str() + "out.mac"));
  EXPECT_EQ(folder.ReadFile("out.mac"), bytes);

  // Onto its own file and onto a hard link of it: nothing is lost.
  ASSERT_TRUE(CopyMacroFile(folder.str() + "a.mac", folder.str() + "a.mac"));
  EXPECT_EQ(folder.ReadFile("a.mac"), bytes);
  std::filesystem::create_hard_link(folder / "a.mac", folder / "link.mac");
  ASSERT_TRUE(CopyMacroFile(folder.str() + "a.mac", folder.str() + "link.mac"));
  EXPECT_EQ(folder.ReadFile("a.mac"), bytes);
  EXPECT_EQ(folder.ReadFile("link.mac"), bytes);

  // A macro never saved exports an empty file.
  ASSERT_TRUE(CopyMacroFile(folder.str() + "never.mac", folder.str() + "out.mac"));
  EXPECT_EQ(folder.ReadFile("out.mac"), "");

  // A source that cannot be read leaves the destination as it was.
  folder.WriteFile("out.mac", "kept");
  platform::SetReadFaultHookForTesting([](const std::string& path, platform::FileStep) {
    return path.ends_with("a.mac") ? EACCES : 0;
  });
  testsupport::TraceCapture trace;
  EXPECT_FALSE(CopyMacroFile(folder.str() + "a.mac", folder.str() + "out.mac"));
  platform::SetReadFaultHookForTesting({});
  EXPECT_EQ(folder.ReadFile("out.mac"), "kept");
  EXPECT_TRUE(trace.Contains("not written"));
}

}  // namespace
