#include "platform/files/DirectoryListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

TEST(DirectoryListingTest, ListsEntriesAndReportsAFolderItCannotRead) {
  testsupport::TempFolder folder;
  folder.WriteFile("a", "");
  folder.WriteFile("b", "");
  std::error_code error;
  std::vector<std::filesystem::path> entries = platform::ListDirectory(folder.path(), error);
  EXPECT_FALSE(error);
  std::sort(entries.begin(), entries.end());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].filename(), "a");

  // A file is no folder and a missing folder is none: an error, nothing thrown.
  for (const std::string& name : {std::string("a"), std::string("missing")}) {
    error.clear();
    EXPECT_TRUE(platform::ListDirectory(folder.path() / name, error).empty()) << name;
    EXPECT_TRUE(error) << name;
  }
}

}  // namespace
