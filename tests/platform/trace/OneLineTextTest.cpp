#include "platform/trace/OneLineText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OneLineTextTest, ControlCharactersAreWrittenOutAndTheRestKept) {
  struct Case {
    const char* name;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"plain", "platform_instan", "platform_instan"},
      {"UTF-8 kept", "进程 ñ", "进程 ñ"},
      {"a forged notice", "x\nnotice: y", "x\\nnotice: y"},
      {"carriage return", "x\rnotice: y", "x\\rnotice: y"},
      {"other controls", std::string("a\tb\x1b[2J\x7f\0c", 10), "a\\x09b\\x1B[2J\\x7F\\x00c"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::OneLineText(c.text), c.line) << c.name;
}

}  // namespace
