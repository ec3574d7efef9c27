#include "platform/process/ExecutableFolder.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ExecutableFolderTest, IsTheFolderOfThisTestProgramWithATrailingSlash) {
  const std::string folder = platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + program_invocation_short_name));
}

}  // namespace
