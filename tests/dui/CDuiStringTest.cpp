#include "dui/CDuiString.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;

TEST(CDuiStringTest, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"valid mixed", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
       "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"lone continuation", "a\x80z", "a\xEF\xBF\xBDz"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"truncated at end", "ab\xE4\xB8", "ab\xEF\xBF\xBD"},
      {"truncated before ascii", "\xE4\xB8z", "\xEF\xBF\xBDz"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", std::string(4, 'x')},
      {"literal replacement kept", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string expected = c.expected;
    if (expected == std::string(4, 'x')) {
      expected.clear();
      for (int i = 0; i < 4; ++i) expected += "\xEF\xBF\xBD";
    }
    EXPECT_EQ(CDuiString(c.bytes).str(), expected) << c.name;
  }
  CDuiString appended("ok");
  appended += "\xFF";
  EXPECT_EQ(appended.str(), "ok\xEF\xBF\xBD");
}

TEST(CDuiStringTest, PositionsCountCharacters) {
  const CDuiString text("a中b😀c");  // 5 characters, 1+3+1+4+1 bytes
  EXPECT_EQ(text.GetLength(), 5);
  EXPECT_EQ(text.GetByteLength(), 10);
  EXPECT_EQ(text.Left(2), "a中");
  EXPECT_EQ(text.Mid(1, 3), "中b😀");
  EXPECT_EQ(text.Mid(3), "😀c");
  EXPECT_EQ(text.Right(2), "😀c");
  EXPECT_EQ(text.Left(99), text);
  EXPECT_EQ(text.Mid(9), "");
  EXPECT_EQ(text.Right(0), "");
  EXPECT_EQ(text.Find("b"), 2);
  EXPECT_EQ(text.Find(U'😀'), 3);
  EXPECT_EQ(text.Find("b", 3), -1);
  EXPECT_EQ(text.Find("zz"), -1);
  EXPECT_EQ(text.Find("", 5), 5);
  EXPECT_EQ(text.Find("", 6), -1);
  EXPECT_EQ(CDuiString("a_b_c").ReverseFind(U'_'), 3);
  EXPECT_EQ(text.GetAt(1), U'中');
  EXPECT_EQ(text.GetAt(5), 0u);
  EXPECT_EQ(text.GetAt(-1), 0u);
}

TEST(CDuiStringTest, ComparesAsciiAndFoldedCase) {
  EXPECT_EQ(CDuiString("CloseBtn").CompareNoCase("closebtn"), 0);
  EXPECT_LT(CDuiString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CDuiString("abcd").CompareNoCase("ABC"), 0);
  // ASCII-only compare leaves other letters alone; the folded one does not.
  EXPECT_NE(CDuiString("ÉCRAN").CompareNoCase("écran"), 0);
  EXPECT_EQ(CDuiString("ÉCRAN").CompareCaseFolded("écran"), 0);
  EXPECT_EQ(CDuiString("ΣΊΣΥΦΟΣ").CompareCaseFolded("σίσυφοσ"), 0);
  EXPECT_EQ(CDuiString("Профиль").CompareCaseFolded("ПРОФИЛЬ"), 0);
  EXPECT_NE(CDuiString("Profile1").CompareCaseFolded("Profile2"), 0);
  EXPECT_LT(CDuiString("ab").CompareCaseFolded("ABC"), 0);
  EXPECT_EQ(CDuiString("b").Compare("a"), 1);
}

TEST(CDuiStringTest, EditingOperations) {
  CDuiString text("  \t Hello, wörld \n ");
  text.Trim();
  EXPECT_EQ(text, "Hello, wörld");
  text.MakeUpper();
  EXPECT_EQ(text, "HELLO, WÖRLD");
  text.MakeLower();
  EXPECT_EQ(text, "hello, wörld");
  EXPECT_EQ(text.Replace("l", "L"), 3);
  EXPECT_EQ(text, "heLLo, wörLd");
  EXPECT_EQ(text.Replace("", "x"), 0);
  CDuiString path("skin\\\\main.xml__");
  path.TrimRight(U'_');
  EXPECT_EQ(path, "skin\\\\main.xml");
  EXPECT_EQ(path.Replace("\\\\", "/"), 1);
  EXPECT_EQ(path, "skin/main.xml");
  CDuiString built;
  EXPECT_TRUE(built.IsEmpty());
  built += "a";
  built += U'中';
  built.Append(CDuiString("b"));
  EXPECT_EQ(built + "c", "a中bc");
  EXPECT_EQ("x" + built, "xa中b");
  built.Empty();
  EXPECT_TRUE(built.IsEmpty());
}

TEST(CDuiStringTest, FormatWritesUnmatchedConversionsLiterally) {
  struct Case {
    const char* name;
    std::string result;
    std::string expected;
  };
  const auto fmt = [](const char* format, const auto&... args) {
    CDuiString s;
    s.Format(format, args...);
    return s.str();
  };
  const CDuiString name("键盘");
  const Case cases[] = {
      {"plain", fmt("%s%d", "key_", 12), "key_12"},
      {"widths", fmt("[%5d|%-4s|%05.1f]", 42, "ab", 3.14159), "[   42|ab  |003.1]"},
      {"hex of negative int", fmt("%x %X", -1, 255u), "ffffffff FF"},
      {"hex of negative char", fmt("%02x", static_cast<signed char>(-2)), "fe"},
      {"star width", fmt("[%*d]", 4, 7), "[   7]"},
      {"negative star width", fmt("[%*d]", -4, 7), "[7   ]"},
      {"text precision counts characters", fmt("%.1s|%3s", name, "中"), "键|  中"},
      {"code point", fmt("%c%c", 'A', 0x4E2D), "A中"},
      {"percent", fmt("100%%"), "100%"},
      {"missing argument", fmt("%s has %d items", "list"), "list has %d items"},
      {"more conversions than arguments", fmt("%d %d %d", 1), "1 %d %d"},
      {"wrong kind reads nothing", fmt("%s=%d", 5), "%s=5"},
      {"float for int", fmt("%d", 2.5), "%d"},
      {"text for float", fmt("%f", "x"), "%f"},
      {"star without integer", fmt("[%*d]", "w", 3), "[%*d]"},
      {"%n never honoured", fmt("a%nb", 1), "a%nb"},
      {"trailing percent", fmt("50%"), "50%"},
      {"unknown conversion", fmt("%y %d", 3), "%y 3"},
      {"length modifiers ignored", fmt("%lld %hu %I64d %ls", 1, 2, 3, "w"), "1 2 3 w"},
      {"null text", fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
      {"huge width bounded", fmt("%99999999d", 1).substr(0, 1), " "},
      {"bool and unsigned", fmt("%d %u", true, 4000000000u), "1 4000000000"},
      {"no arguments", fmt("plain %"), "plain %"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  EXPECT_LE(fmt("%99999999d", 1).size(), 4096u);

  CDuiString appended("a");
  EXPECT_EQ(appended.AppendFormat("-%d", 1), 3);
  EXPECT_EQ(appended, "a-1");
}

// Arbitrary format strings against a fixed argument list never read beyond it,
// never crash and always give valid UTF-8 (run under the sanitizers).
TEST(CDuiStringTest, FormatSurvivesRandomFormatStrings) {
  std::mt19937 random(580);
  const std::string alphabet = "%%%%%dsxXcfgpn*.-+ #0123456789lhLzjtI64 abc\xC3\xA9\xFF";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  int dummy = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string format;
    for (int n = length(random); n > 0; --n) format += alphabet[pick(random)];
    CDuiString s;
    s.Format(format.c_str(), 1, -7, "text", 2.5, &dummy, CDuiString("中"), 'x');
    EXPECT_EQ(CDuiString(s.str()).str(), s.str()) << format;
    s.Format(format.c_str());
    EXPECT_EQ(CDuiString(s.str()).str(), s.str()) << format;
  }
}

TEST(CDuiStringTest, TracesAsText) {
  testsupport::TraceCapture capture;
  DebugOutput(CDuiString("窗口"));
  DebugOutput(std::string("plain"));  // std::string still resolves without ambiguity
  EXPECT_TRUE(capture.Contains("窗口"));
  EXPECT_TRUE(capture.Contains("plain"));
}

}  // namespace
