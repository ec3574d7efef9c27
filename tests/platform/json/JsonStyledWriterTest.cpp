#include "platform/json/JsonStyledWriter.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::optional<Json::Value> ParseJsonText(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return std::nullopt;
  return value;
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TQ580_PLATFORM_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Json::Value GoldenValue() {
  Json::Value root;
  root["b"] = 1;  // inserted before a, written after it
  root["a"] = "second key written first";
  root["chinese"] = "中文名字";
  root["cyrillic"] = "Профиль";
  root["thai"] = "ภาษาไทย";
  root["empty_array"] = Json::Value(Json::arrayValue);
  root["empty_object"] = Json::Value(Json::objectValue);
  root["escapes"] = "quote \" backslash \\ slash / tab \t line \n cr \r bell \x07 unit \x1F";
  root["line_73"].append(std::string(67, 'a'));  // "[ " + 69 + " ]" = 73 characters
  root["line_74"].append(std::string(68, 'a'));
  for (int i = 0; i < 25; ++i) root["many"].append(i);
  Json::Value& mixed = root["mixed"];
  mixed.append(1);
  mixed.append(-2);
  mixed.append(2.5);
  mixed.append(true);
  mixed.append(Json::Value());
  mixed.append("s");
  mixed.append(Json::Value(Json::arrayValue));
  mixed.append(Json::Value(Json::objectValue));
  root["nested"][0]["x"] = 1;
  root["nested"][1].append(1);
  root["nested"][1].append(2);
  root["object"]["inner"]["deep"].append(3);
  for (int i = 1; i <= 3; ++i) root["short"].append(i);
  return root;
}

TEST(JsonStyledWriterTest, MatchesGoldenFile) {
  const std::string golden = Fixture("styled_golden.json");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(WriteStyledJson(GoldenValue()) + "\n", golden);
}

TEST(JsonStyledWriterTest, GoldenFileRoundTripsByteForByte) {
  const std::string golden = Fixture("styled_golden.json");
  std::optional<Json::Value> parsed = ParseJsonText(golden);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(WriteStyledJson(*parsed) + "\n", golden);
}

// For ASCII text without control bytes the layout is the library's own.
TEST(JsonStyledWriterTest, LayoutEqualsTheLibraryStyledWriterForAscii) {
  std::vector<std::string> documents = {
      "{}",
      "[]",
      "0",
      "\"x\"",
      "null",
      "[1,2,3]",
      "[[]]",
      "[{}]",
      "[[1]]",
      R"({"k": {"a": [1, {"b": []}], "c": {}}})",
      R"([1.5, -0.1, 1e300, 123456789012, -9223372036854775808, 18446744073709551615])",
      R"({"list": [{"x": 1}, {"y": [1, 2]}, 3, "t"]})",
      R"({"z": "slash / quote \" back \\", "y": [true, false, null]})",
      R"([[[1,2],[3]],[]])",
  };
  std::string wide = "[";
  for (int i = 0; i < 30; ++i) wide += (i ? "," : "") + std::to_string(i);
  documents.push_back(wide + "]");
  for (size_t length = 60; length < 80; ++length) {
    documents.push_back("{\"k\": [\"" + std::string(length, 'q') + "\"]}");
    documents.push_back("[1, 22, \"" + std::string(length - 10, 'w') + "\", {}]");
  }
  for (const auto& text : documents) {
    std::optional<Json::Value> value = ParseJsonText(text);
    ASSERT_TRUE(value) << text;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter library;
#pragma GCC diagnostic pop
    EXPECT_EQ(WriteStyledJson(*value), library.write(*value)) << text;
  }
}

// Bytes that are not UTF-8, in a value or a key, are written as U+FFFD; valid
// text, a literal U+FFFD included, is written as it stands.
TEST(JsonStyledWriterTest, WritesOnlyUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"valid multi-byte text", "中文 é 😀", "中文 é 😀"},
      {"literal replacement character", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"lone bytes", "\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"sequence cut short at the end", "x\xC3", "x\xEF\xBF\xBD"},
      {"code-page-936 bytes", "\xD6\xD0", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xB0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    Json::Value object(Json::objectValue);
    object[c.bytes] = c.bytes;
    Json::Value array(Json::arrayValue);
    array.append(c.bytes);
    const std::string quoted = "\"" + c.written + "\"";
    EXPECT_EQ(WriteStyledJson(object), "{\n   " + quoted + " : " + quoted + "\n}\n") << c.name;
    EXPECT_EQ(WriteStyledJson(array), "[ " + quoted + " ]\n") << c.name;
  }
}

}  // namespace
