#include "storage/JsonAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"
#include "tests/support/TraceCapture.h"

namespace {

Json::Value Parse(const std::string& text) {
  std::optional<Json::Value> value = ParseJsonText(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(Json::Value());
}

struct ReadCase {
  const char* json;
  int asInt;
  uint32_t asUInt;
  bool asBool;
  const char* asString;
};

TEST(JsonAccessTest, WrongTypesReadAsZeroFalseOrEmpty) {
  const std::vector<ReadCase> cases = {
      {"null", 0, 0, false, ""},
      {"7", 7, 7, true, ""},
      {"-7", -7, 0, true, ""},
      {"300", 300, 300, true, ""},
      {"2147483647", 2147483647, 2147483647u, true, ""},
      {"2147483648", 0, 2147483648u, true, ""},
      {"4294967296", 0, 0, true, ""},
      {"-2147483648", -2147483648, 0, true, ""},
      {"18446744073709551615", 0, 0, true, ""},
      {"3.0", 3, 3, true, ""},
      {"3.9", 0, 0, true, ""},
      {"-2.0", -2, 0, true, ""},
      {"-0.5", 0, 0, true, ""},
      {"1e30", 0, 0, true, ""},
      {"-1e30", 0, 0, true, ""},
      {"1e400", 0, 0, true, ""},
      {"0.0", 0, 0, false, ""},
      {"true", 1, 1, true, ""},
      {"false", 0, 0, false, ""},
      {"\"12\"", 0, 0, false, "12"},
      {"[1]", 0, 0, false, ""},
      {"{\"a\":1}", 0, 0, false, ""},
  };
  for (const auto& c : cases) {
    const Json::Value value = Parse(std::string("[") + c.json + "]")[0];
    EXPECT_EQ(JsonInt(value), c.asInt) << c.json;
    EXPECT_EQ(JsonUInt(value), c.asUInt) << c.json;
    EXPECT_EQ(JsonBool(value), c.asBool) << c.json;
    EXPECT_EQ(JsonString(value), c.asString) << c.json;
  }
  EXPECT_EQ(JsonInt64(Parse("[4294967296]")[0]), 4294967296LL);
  EXPECT_EQ(JsonInt64(Parse("[18446744073709551615]")[0]), 0);
}

TEST(JsonAccessTest, LookupsNeverThrowNorAddMembers) {
  const Json::Value document = Parse(R"({"obj": {"a": 1}, "arr": [10, 20], "text": "t", "n": 5})");
  const Json::Value before = document;
  EXPECT_EQ(JsonInt(JsonMember(document, "obj"), "a"), 1);
  EXPECT_TRUE(JsonMember(document, "missing").isNull());
  EXPECT_TRUE(JsonMember(JsonMember(document, "text"), "a").isNull());  // text as object
  EXPECT_TRUE(JsonMember(JsonMember(document, "arr"), "a").isNull());   // array as object
  EXPECT_TRUE(JsonMember(JsonMember(document, "n"), "a").isNull());     // number as object
  EXPECT_EQ(JsonInt(JsonItem(JsonMember(document, "arr"), 1)), 20);
  EXPECT_TRUE(JsonItem(JsonMember(document, "arr"), 2).isNull());
  EXPECT_TRUE(JsonItem(JsonMember(document, "arr"), -1).isNull());
  EXPECT_TRUE(JsonItem(JsonMember(document, "obj"), 0).isNull());  // object as array
  EXPECT_TRUE(JsonItem(JsonMember(document, "text"), 0).isNull());
  EXPECT_EQ(document, before);
  const Json::Value embedded = Parse("{\"a\\u0000b\": 3, \"a\": 4}");
  EXPECT_EQ(JsonInt(embedded, std::string_view("a\0b", 3)), 3);
  EXPECT_EQ(JsonInt(embedded, "a"), 4);
}

TEST(JsonAccessTest, WritesReplaceNonContainersWithATrace) {
  testsupport::TraceCapture trace;
  Json::Value document = Parse(R"({"text": "t", "arr": [1], "obj": {"x": 1}})");
  WritableMember(document, "new") = 1;
  WritableMember(WritableMember(document, "text"), "a") = 2;
  WritableItem(WritableMember(document, "obj"), 2) = 3;
  WritableMember(WritableMember(document, "arr"), "k") = 4;
  Json::Value nothing;
  WritableItem(nothing, 1) = 5;
  // Compared as text: arrays grown by index are sparse inside the library.
  EXPECT_EQ(WriteStyledJson(document),
            WriteStyledJson(Parse(R"({"new": 1, "text": {"a": 2}, "obj": [null, null, 3],
                                      "arr": {"k": 4}})")));
  EXPECT_EQ(WriteStyledJson(nothing), "[ null, 5 ]\n");
  EXPECT_EQ(trace.Count("JSON: replacing"), 3u);
  // A repair while a file is named says which file and which key.
  const JsonRepairContext repairs("/data/mouse/p.Json");
  WritableMember(WritableMember(document, "new"), "Stage") = 1;
  EXPECT_TRUE(
      trace.Contains("JSON: /data/mouse/p.Json: replacing a number by an object to hold \"Stage\""))
      << trace.records().back();
}

}  // namespace
