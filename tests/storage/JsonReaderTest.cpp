#include "storage/JsonReader.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <thread>
#include <vector>

#include "storage/Cp936Table.h"

namespace {

std::string Parsed(const std::string& jsonString) {
  std::optional<Json::Value> root = ParseJsonText("[" + jsonString + "]");
  if (!root || !(*root)[0].isString()) {
    return "<no string>";
  }
  return (*root)[0].asString();
}

struct EscapeCase {
  const char* name;
  const char* json;
  std::string bytes;
};

TEST(JsonReaderTest, EscapesDecodeToUtf8OrCodePage936) {
  const std::vector<EscapeCase> cases = {
      {"ideograph in 936", R"("\u4E2D")", "\xD6\xD0"},
      {"latin in UTF-8", R"("\u00E9")", "\xC3\xA9"},
      {"full-width question mark in 936", R"("\uFF1F")", "\xA3\xBF"},
      {"katakana outside the set in UTF-8", R"("\u30A2")", "\xE3\x82\xA2"},
      {"trail byte 0x5C stays inside the string", R"("a\u4E57b")",
       "a\x81\x5C"
       "b"},
      {"compatibility ideograph 936 lacks gives nothing", R"("x\uF900y")", "xy"},
      {"compatibility ideograph 936 has", R"("\uFA0C")", "\xFE\x40"},
      {"surrogate pair joined to four bytes", R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {"ASCII escape", R"("\u0041\u007F")", "A\x7F"},
      {"two-byte form", R"("\u07FF")", "\xDF\xBF"},
      {"three-byte form at the top", R"("\uFFFF")", "\xEF\xBF\xBF"},
      {"short escapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {"raw UTF-8 taken as it is", "\"\xE4\xB8\xAD\"", "\xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parsed(c.json), c.bytes) << c.name;
  }
}

TEST(JsonReaderTest, TrailByte5CNeverEscapesTheQuote) {
  std::optional<Json::Value> root = ParseJsonText(R"(["\u4E57", "\u4E57\"", "x"])");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->size(), 3u);
  EXPECT_EQ((*root)[1].asString(), "\x81\x5C\"");
  EXPECT_EQ((*root)[2].asString(), "x");
}

TEST(JsonReaderTest, BadEscapesFailTheDocument) {
  for (const char* json :
       {R"("\u12")", R"("\uZZZZ")", R"("\uD83D")", R"("\uD83Dx\uDE00")", R"("\q")", R"("\)"}) {
    EXPECT_FALSE(ParseJsonText(json)) << json;
  }
}

// The committed table against glibc's converter, code point by code point.
std::string IconvCp936(char32_t codePoint) {
  iconv_t converter = iconv_open("CP936", "UTF-32LE");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  char in[4] = {static_cast<char>(codePoint), static_cast<char>(codePoint >> 8),
                static_cast<char>(codePoint >> 16), 0};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 4;
  size_t outLeft = sizeof out;
  const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  return result == static_cast<size_t>(-1) ? std::string() : std::string(out, outPtr);
}

std::string TableBytes(char32_t codePoint) {
  std::string bytes;
  AppendEscapedCodePoint(bytes, codePoint);
  return bytes;
}

TEST(JsonReaderTest, AllTwentyNinePunctuationMarksMatchCodePage936) {
  const std::vector<char32_t> marks = {
      0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x3001, 0x3002, 0x3008,
      0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011, 0x3014,
      0x3015, 0xFF01, 0xFF08, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F};
  ASSERT_EQ(marks.size(), 29u);
  for (char32_t mark : marks) {
    EXPECT_TRUE(Cp936CharacterOf(mark).has_value()) << std::hex << static_cast<uint32_t>(mark);
    EXPECT_EQ(TableBytes(mark), IconvCp936(mark)) << std::hex << static_cast<uint32_t>(mark);
    EXPECT_EQ(TableBytes(mark).size(), 2u) << std::hex << static_cast<uint32_t>(mark);
  }
  // Neighbours of the listed marks stay UTF-8.
  for (char32_t other : {0x2015, 0x3012, 0x3016, 0xFF02, 0xFF1E}) {
    EXPECT_FALSE(Cp936CharacterOf(other).has_value()) << std::hex << static_cast<uint32_t>(other);
    EXPECT_EQ(TableBytes(other).size(), 3u) << std::hex << static_cast<uint32_t>(other);
  }
}

TEST(JsonReaderTest, IdeographTablesMatchCodePage936) {
  for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
    ASSERT_EQ(TableBytes(c), IconvCp936(c)) << std::hex << static_cast<uint32_t>(c);
  }
  for (char32_t c = 0xF900; c <= 0xFA2D; ++c) {
    ASSERT_EQ(TableBytes(c), IconvCp936(c)) << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(TableBytes(0x4DFF).size(), 3u);
  EXPECT_EQ(TableBytes(0x9FA6).size(), 3u);
}

struct DocumentCase {
  const char* name;
  std::string text;
  bool parses;
};

TEST(JsonReaderTest, DocumentsParseAsTheFilesAlwaysDid) {
  const std::vector<DocumentCase> cases = {
      {"empty", "", false},
      {"white space only", " \r\n\t ", false},
      {"opening brace only", "{", false},
      {"unfinished array", "[1,2", false},
      {"byte-order mark alone", "\xEF\xBB\xBF", false},
      {"byte-order mark then object", "\xEF\xBB\xBF{\"a\":1}", true},
      {"array root", "[1,2]", true},
      {"scalar root", "42", true},
      {"line and block comments", "// head\n{ /* a */ \"a\" : 1 // tail\n}", true},
      {"unterminated block comment", "{\"a\":1} /* x", true},
      {"unterminated comment inside", "{\"a\":1 /* x", false},
      {"text after the root ignored", "{\"a\":1} trailing", true},
      {"trailing comma in object", "{\"a\":1,}", false},
      {"trailing comma in array", "[1,]", false},
      {"missing colon", "{\"a\" 1}", false},
      {"unquoted key", "{a:1}", false},
      {"unterminated string", "[\"abc", false},
      {"bad word", "[nul]", false},
      {"plus sign", "[+1]", false},
      {"exponent without digits", "[1e]", false},
      {"NUL inside", std::string("{\"a\":\0}", 7), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseJsonText(c.text).has_value(), c.parses) << c.name;
  }
}

TEST(JsonReaderTest, ValuesKeepTheirTypes) {
  std::optional<Json::Value> root = ParseJsonText(
      R"({"i": -5, "u": 4294967296, "big": 18446744073709551615, "r": 1.5, "e": 1e2,
          "huge": 1e400, "neg": -1e400, "tiny": 1e-400, "over": 18446744073709551616,
          "min": -9223372036854775808, "t": true, "f": false, "n": null, "s": "x",
          "a": [], "o": {}, "dup": 1, "dup": 2})");
  ASSERT_TRUE(root);
  const Json::Value& v = *root;
  EXPECT_TRUE(v["i"].isInt());
  EXPECT_EQ(v["i"].asInt(), -5);
  EXPECT_EQ(v["u"].asUInt64(), 4294967296u);
  EXPECT_EQ(v["big"].asUInt64(), 18446744073709551615u);
  EXPECT_EQ(v["min"].asInt64(), INT64_MIN);
  EXPECT_TRUE(v["r"].isDouble());
  EXPECT_DOUBLE_EQ(v["r"].asDouble(), 1.5);
  EXPECT_DOUBLE_EQ(v["e"].asDouble(), 100.0);
  EXPECT_TRUE(v["over"].isDouble());
  EXPECT_EQ(v["huge"].asDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(v["neg"].asDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(v["tiny"].asDouble(), 0.0);
  EXPECT_TRUE(v["t"].asBool());
  EXPECT_TRUE(v["f"].isBool());
  EXPECT_TRUE(v.isMember("n"));
  EXPECT_TRUE(v["n"].isNull());
  EXPECT_TRUE(v["a"].isArray());
  EXPECT_TRUE(v["o"].isObject());
  EXPECT_EQ(v["dup"].asInt(), 2);
}

TEST(JsonReaderTest, SkippedItemIsCheckedButNotBuilt) {
  const std::string text =
      R"({"profilename": "P", "Device": [{"a": [1, {"b": "\u4E2D"}]}, {"c": 2}],
          "Other": [{"d": 3}]})";
  std::optional<Json::Value> full = ParseJsonText(text);
  std::optional<Json::Value> skipped = ParseJsonTextSkipping(text, {"Device", 0});
  ASSERT_TRUE(full && skipped);
  EXPECT_TRUE((*skipped)["Device"][0].isNull());
  EXPECT_EQ((*skipped)["Device"][1], (*full)["Device"][1]);
  EXPECT_EQ((*skipped)["Other"], (*full)["Other"]);
  EXPECT_EQ((*skipped)["profilename"], (*full)["profilename"]);
  // Only the root's member is skipped, not a namesake further down.
  std::optional<Json::Value> nested =
      ParseJsonTextSkipping(R"({"x": {"Device": [1]}, "Device": [2, 3]})", {"Device", 1});
  ASSERT_TRUE(nested);
  EXPECT_EQ((*nested)["x"]["Device"][0].asInt(), 1);
  EXPECT_EQ((*nested)["Device"][0].asInt(), 2);
  EXPECT_TRUE((*nested)["Device"][1].isNull());
  // Bad syntax inside the skipped item still fails the document.
  for (const char* bad : {R"({"Device": [{"a": 1e}]})", R"({"Device": [{"a" 1}]})",
                          R"({"Device": ["\q"]})", R"({"Device": [[)"}) {
    EXPECT_FALSE(ParseJsonTextSkipping(bad, {"Device", 0})) << bad;
  }
}

TEST(JsonReaderTest, NestingIsBounded) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(ParseJsonText(deep));
  const std::string deepObjects = [] {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "{\"a\":";
    return text;
  }();
  EXPECT_FALSE(ParseJsonText(deepObjects));
  const int allowed = kMaxJsonDepth - 1;
  EXPECT_TRUE(ParseJsonText(std::string(allowed, '[') + std::string(allowed, ']')));
}

TEST(JsonReaderTest, ThreadsParseAtOnce) {
  const std::string text = R"({"name": "\u4E2D\u00E9\uFF1F", "list": [1, 2, {"k": "\u30A2"}]})";
  const std::string expected = "\xD6\xD0\xC3\xA9\xA3\xBF";
  auto parseMany = [&] {
    for (int i = 0; i < 2000; ++i) {
      std::optional<Json::Value> root = ParseJsonText(text);
      ASSERT_TRUE(root);
      ASSERT_EQ((*root)["name"].asString(), expected);
      ASSERT_EQ((*root)["list"][2]["k"].asString(), "\xE3\x82\xA2");
    }
  };
  std::thread first(parseMany);
  std::thread second(parseMany);
  first.join();
  second.join();
}

}  // namespace
