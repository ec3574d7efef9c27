#include "platform/paths/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/process/ExecutableFolder.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct FolderCase {
  const char* name;
  std::optional<std::string> dataHome;  // relative to the temporary folder when absolute
  std::string expected;                 // relative to the temporary folder
};

TEST(DataFoldersTest, UserDataFolderFollowsXdgDataHomeAndIsCreated) {
  const std::vector<FolderCase> cases = {
      {"data home set", "/xdg", "/xdg/TQ580/"},
      {"data home with trailing slashes", "/xdg2//", "/xdg2/TQ580/"},
      {"data home unset", std::nullopt, "/home/.local/share/TQ580/"},
      {"data home empty", "", "/home/.local/share/TQ580/"},
      {"relative data home ignored", "relative/data", "/home/.local/share/TQ580/"},
  };
  for (const auto& c : cases) {
    TempFolder temp;
    const std::string root = temp.path().string();
    ScopedEnv home("HOME", root + "/home");
    std::optional<std::string> dataHome = c.dataHome;
    if (dataHome && !dataHome->empty() && dataHome->front() == '/') *dataHome = root + *dataHome;
    ScopedEnv xdg("XDG_DATA_HOME", dataHome);

    const std::string folder = platform::GetUserDataFolder();
    EXPECT_EQ(folder, root + c.expected) << c.name;
    EXPECT_TRUE(fs::is_directory(folder)) << c.name;
    // A second call finds it and gives the same path.
    EXPECT_EQ(platform::GetUserDataFolder(), folder) << c.name;
  }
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

TEST(DataFoldersTest, UncreatableFolderStillGivesItsPath) {
  TempFolder temp;
  temp.WriteFile("file", "not a folder");
  ScopedEnv xdg("XDG_DATA_HOME", temp.path().string() + "/file");
  EXPECT_EQ(platform::GetUserDataFolder(), temp.path().string() + "/file/TQ580/");
}

TEST(DataFoldersTest, DefaultDataFolderIsBesideTheExecutable) {
  EXPECT_EQ(platform::GetDefaultDataFolder(), platform::ExecutableFolder() + "DefaultData/");
}

}  // namespace
