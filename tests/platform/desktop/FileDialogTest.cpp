#include "platform/desktop/FileDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TempFolder.h"

namespace {

using platform::FileFilter;

TEST(FileDialogTest, ClassLibraryFilterTextsBecomeFilterLists) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<FileFilter> expected;
  };
  const Case cases[] = {
      {"image or every file, with blanks", "(*.png) | *.png |(*.*)|*.*||",
       {{"(*.png)", {"*.png"}}, {"(*.*)", {"*.*"}}}},
      {"patterns list with a trailing ';'", "Macro Files(*.mac)|*.mac;||",
       {{"Macro Files(*.mac)", {"*.mac"}}}},
      {"two patterns", "Images|*.png;*.svg||", {{"Images", {"*.png", "*.svg"}}}},
      {"no closing bars", "Shoot Files(*.shoot)|*.shoot;", {{"Shoot Files(*.shoot)", {"*.shoot"}}}},
      {"description without patterns is dropped at the end", "A|*.a|B", {{"A", {"*.a"}}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ParseFileFilter(c.text), c.expected) << c.name;
}

// What the dialog lists: a description that names its patterns stands alone.
TEST(FileDialogTest, NameFiltersNameTheirPatternsOnce) {
  const struct {
    const char* text;
    std::vector<std::string> shown;
  } cases[] = {
      {"(*.png) | *.png |(*.*)|*.*||", {"(*.png)", "(*.*)"}},
      {"Macro Files(*.mac)|*.mac;||", {"Macro Files(*.mac)"}},
      {"Images|*.png;*.svg||", {"Images (*.png *.svg)"}},
      {"Every file|*.*||", {"Every file (*)"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> shown;
    for (const FileFilter& filter : platform::ParseFileFilter(c.text))
      shown.push_back(platform::DialogNameFilter(filter));
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

// The pictures folder of the user's XDG folders, else home.
TEST(FileDialogTest, PicturesFolderFromTheUserFoldersElseHome) {
  testsupport::TempFolder home;
  const char* previousHome = std::getenv("HOME");
  const char* previousConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedHome = previousHome ? previousHome : "";
  const std::string savedConfig = previousConfig ? previousConfig : "";
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  home.WriteFile("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(platform::UserPicturesFolder(), home.path().string()) << "no such folder yet";
  std::filesystem::create_directories(home.path() / "Bilder");
  EXPECT_EQ(platform::UserPicturesFolder(), (home.path() / "Bilder").string());
  previousHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
  previousConfig ? setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST(FileDialogTest, ReplacementAnswersForTheUser) {
  platform::OpenFileRequest seen;
  auto previous = platform::SetOpenFileDialog([&](const platform::OpenFileRequest& request) {
    seen = request;
    return std::optional<std::string>("/tmp/chosen.png");
  });
  platform::OpenFileRequest request;
  request.filters = platform::ParseFileFilter("A|*.a||");
  request.defaultExtension = "png";
  request.title = "t";
  EXPECT_EQ(platform::ShowOpenFileDialog(request), "/tmp/chosen.png");
  EXPECT_EQ(seen.defaultExtension, "png");
  EXPECT_EQ(seen.filters.size(), 1u);
  platform::SetOpenFileDialog(previous);
}

TEST(FileDialogTest, SaveReplacementAnswersForTheUserAndLeavesTheOpenDialogAlone) {
  platform::SaveFileRequest seen;
  auto previousSave = platform::SetSaveFileDialog([&](const platform::SaveFileRequest& request) {
    seen = request;
    return std::optional<std::string>();  // the user cancels
  });
  bool openCalled = false;
  auto previousOpen = platform::SetOpenFileDialog([&](const platform::OpenFileRequest&) {
    openCalled = true;
    return std::optional<std::string>("/tmp/x");
  });
  platform::SaveFileRequest request;
  request.filters = platform::ParseFileFilter("Macro Files(*.mac)|*.mac;||");
  request.defaultExtension = "mac";
  request.title = "Export";
  request.fileName = "macro_1.mac";
  EXPECT_EQ(platform::ShowSaveFileDialog(request), std::nullopt);
  EXPECT_FALSE(openCalled);
  EXPECT_EQ(seen.fileName, "macro_1.mac");
  EXPECT_EQ(seen.defaultExtension, "mac");
  platform::SetSaveFileDialog(previousSave);
  platform::SetOpenFileDialog(previousOpen);
}

}  // namespace
