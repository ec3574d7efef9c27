#include "platform/result/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

platform::Result<int> Parse(const std::string& text) {
  if (text.empty()) return platform::Fail("empty", 22);
  return std::stoi(text);
}

TEST(ResultTest, CarriesValueOrError) {
  auto good = Parse("41");
  ASSERT_TRUE(good);
  EXPECT_EQ(*good + 1, 42);

  auto bad = Parse("");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().code, 22);
  EXPECT_EQ(bad.error().message, "empty");
  EXPECT_EQ(bad.value_or(7), 7);
}

TEST(ResultTest, MoveOnlyValueAndVoid) {
  platform::Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 3);

  platform::Result<void> ok;
  platform::Result<void> failed = platform::Fail("no");
  EXPECT_TRUE(ok);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "no");
}

}  // namespace
