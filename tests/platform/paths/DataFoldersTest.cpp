#include "platform/paths/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/process/ExecutableFolder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

struct FolderCase {
  const char* name;
  std::optional<std::string> dataHome;  // relative to the temporary folder when absolute
  std::optional<std::string> home;      // likewise
  std::string expected;                 // relative to the temporary folder
};

TEST(DataFoldersTest, UserDataFolderFollowsXdgDataHomeAndIsCreated) {
  const std::vector<FolderCase> cases = {
      {"data home set", "/xdg", "/home", "/xdg/TQ580/"},
      {"data home with trailing slashes", "/xdg2//", "/home", "/xdg2/TQ580/"},
      {"data home set, home missing", "/xdg3", std::nullopt, "/xdg3/TQ580/"},
      {"data home unset", std::nullopt, "/home", "/home/.local/share/TQ580/"},
      {"data home empty", "", "/home", "/home/.local/share/TQ580/"},
      {"relative data home ignored", "relative/data", "/home", "/home/.local/share/TQ580/"},
      {"home with trailing slash", std::nullopt, "/home2/", "/home2/.local/share/TQ580/"},
  };
  for (const auto& c : cases) {
    TempFolder temp;
    const std::string root = temp.path().string();
    auto inTemp = [&](std::optional<std::string> value) {
      if (value && !value->empty() && value->front() == '/') *value = root + *value;
      return value;
    };
    ScopedEnv home("HOME", inTemp(c.home));
    ScopedEnv xdg("XDG_DATA_HOME", inTemp(c.dataHome));
    testsupport::TraceCapture trace;

    // The first call creates the folder with its missing parents.
    const std::string folder = platform::GetUserDataFolder();
    EXPECT_EQ(folder, root + c.expected) << c.name;
    EXPECT_TRUE(fs::is_directory(folder)) << c.name;
    // Later calls find it and give the same path.
    EXPECT_EQ(platform::GetUserDataFolder(), folder) << c.name;
    EXPECT_TRUE(trace.records().empty()) << c.name;
  }
}

TEST(DataFoldersTest, UserStateFolderFollowsXdgStateHome) {
  const std::vector<FolderCase> cases = {
      {"state home set", "/xdg//", "/home", "/xdg/TQ580/"},
      {"state home unset", std::nullopt, "/home", "/home/.local/state/TQ580/"},
      {"relative state home ignored", "relative", "/home", "/home/.local/state/TQ580/"},
  };
  for (const auto& c : cases) {
    TempFolder temp;
    const std::string root = temp.path().string();
    ScopedEnv home("HOME", root + *c.home);
    ScopedEnv xdg("XDG_STATE_HOME",
                  c.dataHome && c.dataHome->front() == '/' ? root + *c.dataHome : c.dataHome);
    EXPECT_EQ(platform::GetUserStateFolder(), root + c.expected) << c.name;
  }
}

TEST(DataFoldersTest, MissingHomeIsTakenFromThePasswordDatabase) {
  struct passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
    GTEST_SKIP() << "this user has no home in the password database";
  }
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  // The folder is made in the real home: leave it as it was found.
  const fs::path real = fs::path(entry->pw_dir) / ".local/share/TQ580";
  const bool existed = fs::exists(real);
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>("relative/home")}) {
    ScopedEnv unset("HOME", home);
    const std::string folder = platform::GetUserDataFolder();
    EXPECT_EQ(fs::path(folder), fs::path(entry->pw_dir) / ".local/share/TQ580/");
  }
  std::error_code error;
  if (!existed) fs::remove(real, error);
}

TEST(DataFoldersTest, DeviceFolderIsCreatedInsideTheUserDataFolder) {
  TempFolder temp;
  ScopedEnv xdg("XDG_DATA_HOME", temp.path().string());
  for (const char* kind : {"keyboard", "mouse", "MousePad", "HD"}) {
    const std::string folder = platform::GetDeviceDataFolder(kind);
    EXPECT_EQ(folder, temp.path().string() + "/TQ580/" + kind + "/");
    EXPECT_TRUE(fs::is_directory(folder)) << kind;
  }
  // Joining a file name gives a file directly inside the folder.
  EXPECT_EQ(fs::path(platform::GetUserDataFolder() + "main.ini").parent_path(),
            temp.path() / "TQ580");
}

TEST(DataFoldersTest, UncreatableFolderStillGivesItsPathAndIsTracedOnce) {
  TempFolder temp;
  temp.WriteFile("file", "not a folder");
  ScopedEnv xdg("XDG_DATA_HOME", temp.path().string() + "/file");
  testsupport::TraceCapture trace;
  EXPECT_EQ(platform::GetUserDataFolder(), temp.path().string() + "/file/TQ580/");
  EXPECT_EQ(platform::GetDeviceDataFolder("mouse"), temp.path().string() + "/file/TQ580/mouse/");
  EXPECT_EQ(trace.Count("cannot create folder"), 1u);
  EXPECT_FALSE(fs::exists(temp.path() / "TQ580"));
}

// A folder that cannot be used reaches the problem hook once, with why; one
// found before the hook is set reaches it when it is set.
TEST(DataFoldersTest, UnusableFoldersAreReportedOnceEach) {
  TempFolder temp;
  temp.WriteFile("TQ580/keyboard", "not a folder");
  ScopedEnv xdg("XDG_DATA_HOME", temp.path().string());
  platform::ForgetFolderProblemsForTesting();
  const std::string keyboard = temp.path().string() + "/TQ580/keyboard";
  EXPECT_EQ(platform::GetDeviceDataFolder("keyboard"), keyboard + "/");
  std::vector<std::pair<std::string, std::string>> told;
  platform::SetFolderProblemHook([&](const std::string& folder, const std::string& reason) {
    told.emplace_back(folder, reason);
  });
  platform::GetDeviceDataFolder("keyboard");
  platform::GetDeviceDataFolder("mouse");
  temp.WriteFile("TQ580/MousePad/x", "");
  platform::GetDeviceDataFolder("MousePad/x/deeper");
  platform::SetFolderProblemHook({});
  platform::ForgetFolderProblemsForTesting();
  EXPECT_EQ(told, (std::vector<std::pair<std::string, std::string>>{
                      {keyboard, "a file stands in its place"},
                      {temp.path().string() + "/TQ580/MousePad/x/deeper",
                       "a file stands in the place of a folder above it"}}));
  EXPECT_TRUE(fs::is_directory(temp.path() / "TQ580" / "mouse"));
}

// The user's data folder replaced by a file: the device folders below it
// cannot be made for that reason alone, so only it is told.
TEST(DataFoldersTest, FoldersBelowAnUnusableFolderAddNothing) {
  TempFolder temp;
  temp.WriteFile("TQ580", "not a folder");
  ScopedEnv xdg("XDG_DATA_HOME", temp.path().string());
  platform::ForgetFolderProblemsForTesting();
  std::vector<std::pair<std::string, std::string>> told;
  platform::SetFolderProblemHook([&](const std::string& folder, const std::string& reason) {
    told.emplace_back(folder, reason);
  });
  for (const char* kind : {"keyboard", "mouse", "MousePad", "HD"}) {
    platform::GetDeviceDataFolder(kind);
  }
  platform::SetFolderProblemHook({});
  platform::ForgetFolderProblemsForTesting();
  EXPECT_EQ(told, (std::vector<std::pair<std::string, std::string>>{
                      {temp.path().string() + "/TQ580", "a file stands in its place"}}));
}

TEST(DataFoldersTest, DefaultDataFolderIsBesideTheExecutable) {
  EXPECT_EQ(platform::GetDefaultDataFolder(), platform::ExecutableFolder() + "DefaultData/");
}

}  // namespace
