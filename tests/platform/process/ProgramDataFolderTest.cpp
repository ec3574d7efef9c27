#include "platform/process/ProgramDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramDataFolderTest, BesideTheExecutableThenTheInstalledShareFolder) {
  EXPECT_EQ(platform::ProgramDataCandidates("/usr/bin/"),
            (std::vector<std::string>{"/usr/bin/", "/usr/share/tq580/"}));
  EXPECT_EQ(platform::ProgramDataCandidates("/opt/x/build/"),
            (std::vector<std::string>{"/opt/x/build/", "/opt/x/share/tq580/"}));
}

TEST(ProgramDataFolderTest, FirstFolderHoldingSkinAndDefaultDataWins) {
  struct Case {
    const char* name;
    std::vector<std::string> folders;  // made below the temporary root
    const char* expected;              // relative to the root; nullptr: none
  };
  const Case cases[] = {
      {"build tree", {"bin/skin", "bin/DefaultData"}, "bin/"},
      {"installed", {"share/tq580/skin", "share/tq580/DefaultData"}, "share/tq580/"},
      {"both: beside the executable first",
       {"bin/skin", "bin/DefaultData", "share/tq580/skin", "share/tq580/DefaultData"},
       "bin/"},
      {"skin alone beside, whole installed",
       {"bin/skin", "share/tq580/skin", "share/tq580/DefaultData"},
       "share/tq580/"},
      {"DefaultData alone", {"share/tq580/DefaultData"}, nullptr},
      {"nothing", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder root;
    fs::create_directories(root / "bin");
    for (const std::string& folder : c.folders) fs::create_directories(root / folder);
    const auto found = platform::FindProgramDataFolder(root.str() + "bin/");
    if (c.expected == nullptr) {
      EXPECT_FALSE(found.has_value()) << *found;
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, root.str() + c.expected);
    }
  }
}

}  // namespace
