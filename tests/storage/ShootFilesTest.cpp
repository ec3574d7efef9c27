// The recoil files: the six events of a bullet, reading as the mouse reads,
// saves that keep everything else and keep a damaged file aside, and the byte
// copies of reset, import and export.
#include "storage/ShootFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"
#include "tests/support/ReadFaultScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;

Json::Value Parse(const std::string& text) { return ParseJsonText(text).value_or(Json::Value()); }

std::string Compact(const Json::Value& value) {
  std::string text = WriteStyledJson(value);
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// Six events as {Action, Button, Delay, Type} in compact JSON.
std::string Events(std::initializer_list<std::tuple<const char*, int, int, int>> rows) {
  Json::Value list(Json::arrayValue);
  for (const auto& [action, button, delay, type] : rows) {
    Json::Value e;
    e["Action"] = action;
    e["Button"] = button;
    e["Delay"] = delay;
    e["Type"] = type;
    list.append(e);
  }
  return Compact(list);
}

Json::Value Slice(const Json::Value& events, int first, int count) {
  Json::Value out(Json::arrayValue);
  for (int i = first; i < first + count; ++i) out.append(events[i]);
  return out;
}

TEST(ShootFilesTest, BulletZeroBecomesItsSixEventsAndKeepsTheRest) {
  Json::Value document = Parse(R"({"MacroName": "rifle", "Version": 64, "Events": []})");
  PutShootBullet(document, 0, {true, 3, true, 12, 90});
  EXPECT_EQ(Compact(Slice(document["Events"], 0, 6)), Events({{"down", 1, 10, 1},
                                                              {"up", 1, 0, 1},
                                                              {"down", 3, 5, 4},
                                                              {"down", 12, 90, 5},
                                                              {"down", 0, 0, 4},
                                                              {"down", 0, 0, 5}}));
  EXPECT_EQ(document["MacroName"].asString(), "rifle");
  EXPECT_EQ(document["Version"].asInt(), 64);
  // Right and down are "up"; the values stay integers, negative ones as typed.
  PutShootBullet(document, 0, {false, -4, false, 70000, -1});
  EXPECT_EQ(Compact(Slice(document["Events"], 2, 2)),
            Events({{"up", -4, 5, 4}, {"up", 70000, -1, 5}}));
}

TEST(ShootFilesTest, AShortEventsGrowsWithNullsAndOtherElementsStay) {
  Json::Value document = Parse(R"({"Events": [1, "x", {"Action": "up"}, null, {}, {"Odd": 1}]})");
  const Json::Value before = document["Events"];
  PutShootBullet(document, 2, {false, 1, true, 2, 3});
  const Json::Value& events = document["Events"];
  ASSERT_EQ(events.size(), 18u);
  EXPECT_EQ(Compact(Slice(events, 0, 6)), Compact(before));
  for (int i = 6; i < 12; ++i) EXPECT_TRUE(events[i].isNull()) << i;
  EXPECT_EQ(events[15]["Delay"].asInt(), 3);
  // Bullets outside 0..29 change nothing.
  const std::string kept = Compact(document);
  PutShootBullet(document, -1, {});
  PutShootBullet(document, 30, {});
  EXPECT_EQ(Compact(document), kept);
}

TEST(ShootFilesTest, ABulletReadsAsTheMouseReadsIt) {
  struct Case {
    const char* name;
    const char* document;
    ShootBullet expected;
  };
  const char* events = R"({"Events": [{}, {}, {"Action": "down", "Button": 3},
                                      {"Action": "down", "Button": 12, "Delay": 90}]})";
  const Case cases[] = {
      {"plain", events, {true, 3, true, 12, 90}},
      {"delay as decimal text",
       R"({"Events": [{},{},{},{"Delay": "90"}]})",
       {false, 0, false, 0, 90}},
      {"delay text with blanks and sign",
       R"({"Events": [{},{},{},{"Delay": " -7ms"}]})",
       {false, 0, false, 0, -7}},
      {"delay beyond 16 bits shown as stored",
       R"({"Events": [{},{},{},{"Delay": 70000}]})",
       {false, 0, false, 0, 70000}},
      {"only an exact down is left or up",
       R"({"Events": [{},{},{"Action": "Down", "Button": 2},{"Action": "DOWN"}]})",
       {false, 2, false, 0, 0}},
      {"distance as text or huge reads 0",
       R"({"Events": [{},{},{"Button": "abc"},{"Button": 1e30}]})",
       {}},
      {"an element that is text",
       R"({"Events": [{},{},"down",{"Delay": 5}]})",
       {false, 0, false, 0, 5}},
      {"six elements, bullet 1 missing", R"({"Events": [{},{},{},{},{},{}]})", {}},
      {"root an array", "[]", {}},
      {"root a number", "5", {}},
      {"Events an object", R"({"Events": {"2": {"Action": "down"}}})", {}},
      {"not JSON", "", {}},
  };
  for (const Case& c : cases) {
    const int bullet = std::string(c.name).find("bullet 1") != std::string::npos ? 1 : 0;
    EXPECT_EQ(ReadShootBullet(Parse(c.document), bullet), c.expected) << c.name;
  }
  EXPECT_EQ(ReadShootBullet(Parse(events), -1), ShootBullet{});
}

TEST(ShootFilesTest, SaveRewritesAGoodFileAndKeepsADamagedOneAside) {
  testsupport::TempFolder folder;
  const CDuiString path = ShootFilePath(CDuiString(folder.str()), 1);
  EXPECT_EQ(path.str(), folder.str() + "ShootData_1.Shoot");

  folder.WriteFile("ShootData_1.Shoot", R"({"Version": 64, "Events": [null]})");
  ASSERT_TRUE(SaveShootBullet(path, 0, {true, 3, true, 12, 90}));
  const Json::Value saved = Parse(folder.ReadFile("ShootData_1.Shoot"));
  EXPECT_EQ(saved["Version"].asInt(), 64);
  EXPECT_EQ(saved["Events"].size(), 6u);
  EXPECT_TRUE(folder.BadCopies("ShootData_1.Shoot").empty());

  const char* damaged[] = {"{\"Events\": [", "[]", "5", R"({"Events": {"a": 1}})",
                           "\xef\xbb\xbf{\"Events\": 7}"};
  for (const char* text : damaged) {
    folder.WriteFile("ShootData_1.Shoot", text);
    testsupport::TraceCapture trace;
    ASSERT_TRUE(SaveShootBullet(path, 2, {false, 1, false, 1, 1})) << text;
    EXPECT_EQ(folder.LastBadCopy("ShootData_1.Shoot"), text);
    const Json::Value fresh = Parse(folder.ReadFile("ShootData_1.Shoot"));
    EXPECT_EQ(fresh.getMemberNames(), std::vector<std::string>{"Events"}) << text;
    EXPECT_EQ(fresh["Events"].size(), 18u) << text;
    EXPECT_TRUE(fresh["Events"][0].isNull()) << text;
    EXPECT_TRUE(trace.Contains("ShootData_1.Shoot")) << text;
  }
}

TEST(ShootFilesTest, SaveRefusesUnknownBulletsAndReportsAFailedWrite) {
  testsupport::TempFolder folder;
  const CDuiString path = ShootFilePath(CDuiString(folder.str()), 0);
  folder.WriteFile("ShootData_0.Shoot", "{}");
  testsupport::TraceCapture trace;
  EXPECT_FALSE(SaveShootBullet(path, -1, {}));
  EXPECT_FALSE(SaveShootBullet(path, 30, {}));
  EXPECT_EQ(folder.ReadFile("ShootData_0.Shoot"), "{}");
  EXPECT_TRUE(trace.Contains("bullet -1"));
  // A folder that cannot be written to (a file stands where it should be).
  folder.WriteFile("blocked", "");
  EXPECT_FALSE(SaveShootBullet(CDuiString(folder.str() + "blocked/ShootData_0.Shoot"), 0, {}));
  EXPECT_TRUE(trace.Contains("saving bullet 0 failed"));
}

TEST(ShootFilesTest, CopiesAreWholeOrNothing) {
  testsupport::TempFolder folder;
  const CDuiString own(folder.str() + "ShootData_2.Shoot");
  const std::string original = "{\"Events\" : [],\r\n \"Name\" : \"\xc3\x84rger\"}\r\n";
  folder.WriteFile("ShootData_2.Shoot", original);
  folder.WriteFile("factory.Shoot", "{\"Events\": [{}]}\n");
  folder.WriteFile("garbage.Shoot",
                   "\x7f"
                   "ELF\x01\x02");
  folder.WriteFile("array.shoot", "[1, 2]");
  folder.WriteFile("events-text.shoot", R"({"Events": "x"})");
  folder.WriteFile("huge.Shoot", std::string(kShootFileLimit + 1, ' '));

  // The same file, as itself and through another spelling of its path.
  EXPECT_TRUE(CopyShootFile(own, own, true));
  EXPECT_TRUE(CopyShootFile(CDuiString(folder.str() + "./ShootData_2.Shoot"), own, false));
  EXPECT_EQ(folder.ReadFile("ShootData_2.Shoot"), original);
  // Sources that are missing, unreadable, too large or no recoil file.
  {
    testsupport::ReadFaultScope fault(folder.str() + "factory.Shoot", EIO);
    EXPECT_FALSE(CopyShootFile(CDuiString(folder.str() + "factory.Shoot"), own, false));
  }
  const char* refused[] = {"missing.Shoot", "huge.Shoot", "garbage.Shoot", "array.shoot",
                           "events-text.shoot"};
  for (const char* name : refused) {
    testsupport::TraceCapture trace;
    EXPECT_FALSE(CopyShootFile(CDuiString(folder.str() + name), own, true)) << name;
    EXPECT_EQ(folder.ReadFile("ShootData_2.Shoot"), original) << name;
    EXPECT_TRUE(trace.Contains(name)) << name;
  }
  // Export takes any bytes as they are; import and reset copy byte for byte.
  ASSERT_TRUE(CopyShootFile(own, CDuiString(folder.str() + "out.shoot"), false));
  EXPECT_EQ(folder.ReadFile("out.shoot"), original);
  ASSERT_TRUE(CopyShootFile(CDuiString(folder.str() + "factory.Shoot"), own, true));
  EXPECT_EQ(folder.ReadFile("ShootData_2.Shoot"), "{\"Events\": [{}]}\n");
  EXPECT_TRUE(IsShootDocument(Parse("{}")));
}

}  // namespace
