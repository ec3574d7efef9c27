#include "storage/TextConversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using DuiLib::CDuiString;

TEST(TextConversionsTest, ConversionsValidateUtf8) {
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(Utf8ToDuiString("中文 abc").str(), "中文 abc");
  EXPECT_EQ(Utf8ToDuiString("a\xFF"
                            "b")
                .str(),
            "a" + replacement + "b");
  EXPECT_EQ(Utf8ToDuiString("\xD6\xD0").str(), replacement + replacement);  // 936 bytes
  EXPECT_EQ(Utf8ToDuiString(std::string("ab\0cd", 5)).str(), "ab");
  EXPECT_EQ(Utf8ToCString("100% sure").str(), "100% sure");
  EXPECT_TRUE(Utf8ToCString(nullptr).IsEmpty());
  EXPECT_EQ(WideToUtf8("x\xC3"), "x" + replacement);
  EXPECT_EQ(WideToUtf8(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(WideToUtf8(CDuiString("Профиль")), "Профиль");
  EXPECT_EQ(WideToAnsi(nullptr), "");
  EXPECT_EQ(WideToAnsi("ภาษา"), "ภาษา");
  EXPECT_EQ(CStringToOem(CDuiString("é")), "é");
}

TEST(TextConversionsTest, FormatHex8) {
  EXPECT_EQ(FormatHex8(255), "000000FF");
  EXPECT_EQ(FormatHex8(0), "00000000");
  EXPECT_EQ(FormatHex8(0xDEADBEEF), "DEADBEEF");
}

TEST(TextConversionsTest, RemoveChar) {
  char text[] = "1.2.3";
  EXPECT_EQ(RemoveChar(text, '.'), 3u);
  EXPECT_STREQ(text, "123");
  char none[] = "...";
  EXPECT_EQ(RemoveChar(none, '.'), 0u);
  EXPECT_STREQ(none, "");
  EXPECT_EQ(RemoveChar(nullptr, '.'), 0u);
}

TEST(TextConversionsTest, IsBlank) {
  EXPECT_TRUE(IsBlank(CDuiString("")));
  EXPECT_TRUE(IsBlank(CDuiString(" \t\r\n")));
  EXPECT_TRUE(IsBlank(CDuiString("\xE3\x80\x80\xC2\xA0")));  // ideographic and no-break space
  EXPECT_FALSE(IsBlank(CDuiString(" a ")));
}

struct SplitCase {
  const char* name;
  bool split;
  const char* prefix;
  int number;
};

TEST(TextConversionsTest, SplitNameIndex) {
  const std::vector<SplitCase> cases = {
      {"DPI_slider_3", true, "DPI_slider_", 3},
      {"a_b_12", true, "a_b_", 12},
      {"key_", true, "key_", 0},
      {"noUnderscore", false, "unchanged", -1},
      {"light_ 7", true, "light_", 7},
      {"light_-4", true, "light_", -4},
      {"light_+4x", true, "light_", 4},
      {"light_x4", true, "light_", 0},
      {"big_99999999999", true, "big_", INT_MAX},
      {"small_-99999999999", true, "small_", INT_MIN},
      {"键_5", true, "键_", 5},
  };
  for (const auto& c : cases) {
    CDuiString prefix("unchanged");
    int number = -1;
    EXPECT_EQ(SplitNameIndex(CDuiString(c.name), prefix, number), c.split) << c.name;
    EXPECT_EQ(prefix, c.prefix) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

// Indexed control names need digits after the last underscore, and nothing else.
TEST(TextConversionsTest, SplitNameDigits) {
  const std::vector<SplitCase> cases = {
      {"DPI_edit_4", true, "DPI_edit_", 4},
      {"DPI_edit_007", true, "DPI_edit_", 7},
      {"DPI_edit_a", false, "unchanged", -1},
      {"DPI_edit_", false, "unchanged", -1},
      {"DPI_edit_1x", false, "unchanged", -1},
      {"DPI_edit_-1", false, "unchanged", -1},
      {"DPI_edit_ 1", false, "unchanged", -1},
      {"noUnderscore", false, "unchanged", -1},
      {"big_99999999999", true, "big_", INT_MAX},
  };
  for (const auto& c : cases) {
    CDuiString prefix("unchanged");
    int number = -1;
    EXPECT_EQ(SplitNameDigits(CDuiString(c.name), prefix, number), c.split) << c.name;
    EXPECT_EQ(prefix, c.prefix) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

TEST(TextConversionsTest, StepWrap) {
  struct Case {
    bool up;
    uint8_t limit, value, step, result;
  };
  const std::vector<Case> cases = {
      {true, 192, 188, 4, 0},   {true, 192, 100, 4, 104}, {false, 192, 2, 4, 188},
      {false, 255, 2, 4, 254},  {false, 192, 8, 4, 4},    {true, 255, 254, 4, 2},
      {true, 255, 250, 4, 254}, {false, 192, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepWrap(c.up, c.limit, c.value, c.step), c.result)
        << c.up << " " << int(c.limit) << " " << int(c.value) << " " << int(c.step);
  }
}

TEST(TextConversionsTest, ZeroFill) {
  unsigned char buffer[4] = {1, 2, 3, 4};
  ZeroFill(buffer, 3);
  EXPECT_EQ(buffer[0] + buffer[1] + buffer[2], 0);
  EXPECT_EQ(buffer[3], 4);
  ZeroFill(nullptr, 0);
}

}  // namespace
