#include "app/FolderProblemList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "dui/core/CResourceManager.h"
#include "platform/paths/DataFolders.h"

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

// The box is in the user's language, reasons included; the system's words
// for a rarer error stay as they are.
TEST(FolderProblemListTest, ReasonsAreToldInTheLoadedLanguage) {
  apptest::LoadProgramSkin();
  struct ReasonCase {
    const char* language;
    std::string reason;
    std::string expected;
  };
  const ReasonCase cases[] = {
      {"lan_cn.xml", std::string(platform::kFolderIsAFile), "其位置上是一个文件"},
      {"lan_cn.xml", std::string(platform::kFolderNoPermission), "权限不足"},
      {"lan_cn.xml", "Input/output error", "Input/output error"},
      {"lan_uk.xml", std::string(platform::kFolderReadOnly), "вона лише для читання"},
      {"lan_en.xml", std::string(platform::kFolderAboveIsAFile),
       "a file stands in the place of a folder above it"},
  };
  for (const ReasonCase& c : cases) {
    DuiLib::CResourceManager::GetInstance()->LoadLanguage(c.language);
    EXPECT_EQ(FolderReasonText(c.reason), c.expected) << c.language << ": " << c.reason;
  }
  DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
}

}  // namespace
