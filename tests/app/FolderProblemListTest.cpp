#include "app/FolderProblemList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ListCase {
  const char* name;
  std::vector<FolderProblem> folders;
  std::string expected;
};

TEST(FolderProblemListTest, OneReasonALineAndInnerFoldersByTheirOuterFoldersName) {
  const ListCase cases[] = {
      {"one reason shares a line, inner folders named from the outer one",
       {{"/home/a/.local/share/TQ580", "Permission denied"},
        {"/home/a/.local/share/TQ580/keyboard", "Permission denied"},
        {"/home/a/.local/share/TQ580/mouse", "Permission denied"}},
       "/home/a/.local/share/TQ580, TQ580/keyboard, TQ580/mouse (Permission denied)"},
      {"each reason its own line, in the order first told",
       {{"/d/TQ580/keyboard", "a file stands in its place"},
        {"/d/TQ580/mouse", "Permission denied"},
        {"/d/TQ580/HD", "a file stands in its place"}},
       "/d/TQ580/keyboard, /d/TQ580/HD (a file stands in its place)\n"
       "/d/TQ580/mouse (Permission denied)"},
      {"a folder whose name only starts with an earlier one is not inside it",
       {{"/d/TQ580", "Permission denied"}, {"/d/TQ580x/keyboard", "Permission denied"}},
       "/d/TQ580, /d/TQ580x/keyboard (Permission denied)"},
      {"an outer folder told after an inner one leaves the inner one whole",
       {{"/d/TQ580/mouse", "Permission denied"}, {"/d/TQ580", "it is read-only"}},
       "/d/TQ580/mouse (Permission denied)\n/d/TQ580 (it is read-only)"},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(FolderProblemList(c.folders), c.expected) << c.name;
  }
}

}  // namespace
