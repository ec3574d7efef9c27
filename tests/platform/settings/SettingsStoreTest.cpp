#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/paths/DataFolders.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::SettingsStore;
namespace fs = std::filesystem;

constexpr char kLanguage[] = "LANGUAGE";

TEST(SettingsStoreTest, MissingFileIsCreatedWithTheProgramKey) {
  testsupport::TempFolder folder;
  const fs::path file = folder / "config/TQ580/settings.json";
  {
    SettingsStore store(file);
    auto key = store.OpenKey("SOFTWARE\\TQ580");
    ASSERT_TRUE(key.has_value());
    // The caller's default stays when the value is missing.
    EXPECT_EQ(key->QueryDword(kLanguage).value_or(520), 520u);
    EXPECT_FALSE(store.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TQ580"));
  }
  EXPECT_EQ(folder.ReadFile("config/TQ580/settings.json"), "{\n   \"SOFTWARE\\\\TQ580\" : {}\n}\n");
}

TEST(SettingsStoreTest, ValuesPersistInTheStyledLayout) {
  testsupport::TempFolder folder;
  const fs::path file = folder / "settings.json";
  {
    SettingsStore store(file);
    auto key = store.OpenKey("SOFTWARE\\TQ580");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->SetDword(kLanguage, 1033));
    EXPECT_TRUE(key->SetString("Name", "键盘 \"x\"\n"));
    EXPECT_TRUE(key->SetDword("Max", 0xFFFFFFFFu));
  }
  EXPECT_EQ(folder.ReadFile("settings.json"),
            "{\n"
            "   \"SOFTWARE\\\\TQ580\" : {\n"
            "      \"LANGUAGE\" : 1033,\n"
            "      \"Max\" : 4294967295,\n"
            "      \"Name\" : \"键盘 \\\"x\\\"\\n\"\n"
            "   }\n"
            "}\n");
  // A fresh store reads back what was written; names compare without ASCII case.
  SettingsStore again(file);
  auto key = again.OpenKey("software\\tq580");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->QueryDword("language"), 1033u);
  EXPECT_EQ(key->QueryDword("MAX"), 0xFFFFFFFFu);
  EXPECT_EQ(key->QueryString("name"), "键盘 \"x\"\n");
  // Overwriting keeps the stored spelling of the name.
  EXPECT_TRUE(key->SetDword("language", 7));
  EXPECT_NE(folder.ReadFile("settings.json").find("\"LANGUAGE\" : 7"), std::string::npos);
  // Nothing but the settings file is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(SettingsStoreTest, WrongTypesReadAsAbsent) {
  struct Case {
    const char* name;
    const char* json;
    std::optional<uint32_t> dword;
    std::optional<std::string> string;
  };
  const Case cases[] = {
      {"integer", "520", 520u, std::nullopt},
      {"zero", "0", 0u, std::nullopt},
      {"largest dword", "4294967295", 0xFFFFFFFFu, std::nullopt},
      {"above dword", "4294967296", std::nullopt, std::nullopt},
      {"negative", "-1", std::nullopt, std::nullopt},
      {"real", "3.0", std::nullopt, std::nullopt},
      {"string", "\"520\"", std::nullopt, "520"},
      {"boolean", "true", std::nullopt, std::nullopt},
      {"null", "null", std::nullopt, std::nullopt},
      {"array", "[1]", std::nullopt, std::nullopt},
      {"object", "{\"a\":1}", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    folder.WriteFile("settings.json",
                     std::string("{\"SOFTWARE\\\\TQ580\": {\"LANGUAGE\": ") + c.json + "}}");
    SettingsStore store(folder / "settings.json");
    auto key = store.OpenKey("SOFTWARE\\TQ580");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->QueryDword(kLanguage), c.dword);
    EXPECT_EQ(key->QueryString(kLanguage), c.string);
  }
}

// A program key of the wrong shape is read as empty; the other keys stay and
// are written back beside the new values.
TEST(SettingsStoreTest, OtherKeysOutliveARepairOfTheProgramKey) {
  testsupport::TempFolder folder;
  const std::string original = "{\"SOFTWARE\\\\TQ580\": 5, \"Other\": {\"x\": 1}}";
  folder.WriteFile("settings.json", original);
  SettingsStore store(folder / "settings.json");
  auto key = store.OpenKey("SOFTWARE\\TQ580");
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->SetDword(kLanguage, 1041));
  EXPECT_EQ(folder.ReadFile("settings.json.bad"), original);
  SettingsStore again(folder / "settings.json");
  EXPECT_EQ(again.OpenKey("SOFTWARE\\TQ580")->QueryDword(kLanguage), 1041u);
  auto other = again.OpenKey("Other");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->QueryDword("x"), 1u);
}

TEST(SettingsStoreTest, UnusableFileReadsAsEmptyAndIsKeptBeforeTheFirstWrite) {
  enum class Other { None, Folder, Pipe, EndlessDevice };
  struct Case {
    const char* name;
    std::string content;
    Other other;  // what stands in the file's place instead of content
  };
  const Case cases[] = {
      {"truncated", "{\"SOFTWARE\\\\TQ580\": {\"LANGUAGE\": 10", Other::None},
      {"empty", "", Other::None},
      {"array at the root", "[1, 2]", Other::None},
      {"trailing text", "{} garbage", Other::None},
      {"binary", "\x01\x02\xff", Other::None},
      {"program key holds an array", "{\"SOFTWARE\\\\TQ580\": []}", Other::None},
      {"program key holds a number", "{\"SOFTWARE\\\\TQ580\": 7}", Other::None},
      {"program key holds a string", "{\"software\\\\tq580\": \"x\"}", Other::None},
      {"a name that is not UTF-8", "{\"SOFTWARE\\\\TQ580\": {\"N\xff\": 1}}", Other::None},
      {"over 1 MiB", "{\"a\":\"" + std::string(1024 * 1024, 'x') + "\"}", Other::None},
      {"a folder", "", Other::Folder},
      {"a named pipe", "", Other::Pipe},
      {"a link to an endless device", "", Other::EndlessDevice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    const fs::path file = folder / "settings.json";
    switch (c.other) {
      case Other::None:
        folder.WriteFile("settings.json", c.content);
        break;
      case Other::Folder:
        fs::create_directory(file);
        break;
      case Other::Pipe:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        break;
      case Other::EndlessDevice:
        fs::create_symlink("/dev/zero", file);
        break;
    }
    const fs::file_type type = fs::symlink_status(file).type();
    testsupport::TraceCapture trace;
    SettingsStore store(file);
    auto key = store.OpenKey("SOFTWARE\\TQ580");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->QueryDword(kLanguage).value_or(520), 520u);
    EXPECT_EQ(trace.Count("settings.json"), 1u);
    EXPECT_FALSE(fs::exists(folder / "settings.json.bad"));  // nothing moves on reading

    ASSERT_TRUE(key->SetDword(kLanguage, 1041));
    EXPECT_EQ(fs::symlink_status(folder / "settings.json.bad").type(), type);
    if (c.other == Other::None) {
      EXPECT_EQ(folder.ReadFile("settings.json.bad"), c.content);
    }
    SettingsStore again(file);
    auto reread = again.OpenKey("SOFTWARE\\TQ580");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->QueryDword(kLanguage), 1041u);
    // Later writes leave the kept file alone.
    ASSERT_TRUE(key->SetDword(kLanguage, 1042));
    if (c.other == Other::None) {
      EXPECT_EQ(folder.ReadFile("settings.json.bad"), c.content);
    }
  }
}

// A settings folder that cannot be used reaches the folder problem hook once,
// with why; the values cannot be kept and nothing claims to keep a file aside.
TEST(SettingsStoreTest, UnusableFolderIsToldOnce) {
  struct Case {
    const char* name;
    const char* folder;   // the settings folder, inside the temporary one
    const char* blocker;  // a file standing in the way
    bool readOnly;
    const char* reason;
  };
  const Case cases[] = {
      {"folder is a file", "TQ580", "TQ580", false, "a file stands in its place"},
      {"folder above is a file", "config/TQ580", "config", false,
       "a file stands in the place of a folder above it"},
      {"read-only folder", "TQ580", nullptr, true, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder temp;
    const fs::path folder = temp / c.folder;
    if (c.blocker != nullptr) temp.WriteFile(c.blocker, "not a folder");
    if (c.readOnly) {
      temp.WriteFile(std::string(c.folder) + "/settings.json",
                     "{\"SOFTWARE\\\\TQ580\": {\"LANGUAGE\": 10}}");
      fs::permissions(folder, fs::perms(0555));
      if (::access(folder.c_str(), W_OK) == 0) {
        fs::permissions(folder, fs::perms(0755));
        continue;  // root writes all the same
      }
    }
    platform::ForgetFolderProblemsForTesting();
    std::vector<std::pair<std::string, std::string>> told;
    platform::SetFolderProblemHook(
        [&](const std::string& where, const std::string& why) { told.emplace_back(where, why); });
    testsupport::TraceCapture trace;
    {
      SettingsStore store(folder / "settings.json");
      auto key = store.OpenKey("SOFTWARE\\TQ580");
      ASSERT_TRUE(key);
      EXPECT_EQ(key->QueryDword(kLanguage),
                c.readOnly ? std::optional<uint32_t>(10) : std::nullopt);
      EXPECT_FALSE(key->SetDword(kLanguage, 1041));
      EXPECT_FALSE(key->SetDword(kLanguage, 1042));
    }
    platform::SetFolderProblemHook({});
    platform::ForgetFolderProblemsForTesting();
    if (c.readOnly) fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(told,
              (std::vector<std::pair<std::string, std::string>>{{folder.string(), c.reason}}));
    EXPECT_EQ(trace.Count(".bad"), 0u);
    if (c.blocker != nullptr) {
      EXPECT_EQ(temp.ReadFile(c.blocker), "not a folder");
    }
  }
}

// A settings file kept elsewhere and linked in stays linked: its target is
// read and rewritten.
TEST(SettingsStoreTest, ALinkedFileStaysALink) {
  testsupport::TempFolder folder;
  folder.WriteFile("dotfiles/settings.json", "{\"SOFTWARE\\\\TQ580\": {\"LANGUAGE\": 10}}");
  fs::create_directory(folder / "config");
  fs::create_symlink(folder / "dotfiles" / "settings.json", folder / "config" / "settings.json");
  SettingsStore store(folder / "config" / "settings.json");
  auto key = store.OpenKey("SOFTWARE\\TQ580");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->QueryDword(kLanguage), 10u);
  ASSERT_TRUE(key->SetDword(kLanguage, 1041));
  EXPECT_TRUE(fs::is_symlink(folder / "config" / "settings.json"));
  EXPECT_NE(folder.ReadFile("dotfiles/settings.json").find("1041"), std::string::npos);
}

TEST(SettingsStoreTest, DefaultFileFollowsXdgConfigHome) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);

  testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", "/x/conf");
  EXPECT_EQ(SettingsStore::DefaultFile(), fs::path("/x/conf/TQ580/settings.json"));
  ::setenv("XDG_CONFIG_HOME", "relative/conf", 1);  // not absolute: ignored
  EXPECT_EQ(SettingsStore::DefaultFile(), fs::path(home) / ".config/TQ580/settings.json");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsStore::DefaultFile(), fs::path(home) / ".config/TQ580/settings.json");
}

}  // namespace
