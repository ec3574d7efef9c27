#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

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

TEST(SettingsStoreTest, KeyThatIsNotAnObjectDoesNotOpen) {
  testsupport::TempFolder folder;
  folder.WriteFile("settings.json", "{\"SOFTWARE\\\\TQ580\": 5, \"Other\": {\"x\": 1}}");
  SettingsStore store(folder / "settings.json");
  EXPECT_FALSE(store.OpenKey("SOFTWARE\\TQ580"));
  auto other = store.OpenKey("Other");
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
