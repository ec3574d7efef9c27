// Languages of the main window: the stored choice, applying an index, the
// fonts, and what happens with a broken language list.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <fstream>

#include "AppTestSupport.h"
#include "ChildWindowStandIns.h"
#include "platform/settings/SettingsStore.h"
#include "storage/ShellServices.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using namespace DuiLib;
using testing::ElementsAre;
using testing::Pair;

namespace {

class LanguageTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // A first start reads the locale: one that names no listed language.
    if (const char* all = std::getenv("LC_ALL")) previousLocale_ = all;
    setenv("LC_ALL", "C.UTF-8", 1);
    SetShellSettingsStore(&store);
    beforeCreate = [this](SeamedMainWnd& w) { w.defaultDataFolder = defaultData; };
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    if (previousLocale_)
      setenv("LC_ALL", previousLocale_->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

  void StoreLanguageId(const Json::Value& value) {
    std::ofstream(settingsFile) << "{ \"SOFTWARE\\\\TQ580\" : { \"LANGUAGE\" : "
                                << value.toStyledString() << " } }\n";
  }
  std::optional<uint32_t> StoredId() {
    platform::SettingsStore fresh(settingsFile);
    auto key = fresh.OpenKey(platform::kProgramSettingsKey);
    return key ? key->QueryDword("LANGUAGE") : std::nullopt;
  }
  CDuiString Text() { return CResourceManager::GetInstance()->GetText("skin_image_text"); }
  // A font only the window's own fonts have: gone when the fonts are made anew.
  void MarkFonts() { window->GetPaintManager().AddFont(77, "marker", 9, false, false, false); }
  bool FontsRebuilt() { return window->GetPaintManager().GetFontInfo(77)->sFontName != "marker"; }

  testsupport::TempFolder temp;
  std::filesystem::path settingsFile = temp / "settings.json";
  platform::SettingsStore store{settingsFile};
  std::string defaultData;  // empty: the shipped DefaultData

 private:
  std::optional<std::string> previousLocale_;
};

TEST_F(LanguageTest, StartsWithTheStoredLanguageAndStoresItsId) {
  struct Row {
    const char* name;
    std::optional<Json::Value> stored;
    int index;
    const char* text;
  };
  const Row rows[] = {
      {"nothing stored, C locale: English", std::nullopt, 1, "Images"},
      {"Chinese", Json::Value(2052), 3, "图片"},
      {"Thai", Json::Value(1054), 2, "รูปภาพ"},
      {"an id no entry has", Json::Value(9999), 0, "Зображення"},
      {"wrong type reads as missing", Json::Value("1033"), 1, "Images"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(settingsFile);
    if (row.stored) StoreLanguageId(*row.stored);
    platform::SettingsStore fresh(settingsFile);
    SetShellSettingsStore(&fresh);
    Create();
    EXPECT_EQ(window->Language().Applied(), row.index);
    EXPECT_EQ(window->Language().Current(), row.index);
    EXPECT_EQ(Text(), row.text);
    const uint32_t ids[] = {1058, 1033, 1054, 2052};
    EXPECT_EQ(StoredId(), ids[row.index]);
    EXPECT_TRUE(trace.Contains("写成功！"));
    // The first language always makes the fonts, all of one face.
    const TFontInfo* font = window->GetPaintManager().GetFontInfo(50);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->sFontName, "Noto Sans Thai");
    EXPECT_EQ(font->iSize, 10);
    EXPECT_TRUE(font->bBold);
    EXPECT_TRUE(window->GetPaintManager().GetFontInfo(1)->bUnderline);
    EXPECT_EQ(window->GetPaintManager().GetDefaultFontInfo().iSize, 11);
    Destroy();
    SetShellSettingsStore(&store);
  }
}

TEST_F(LanguageTest, FontsAreRebuiltOnlyAroundThaiAndUkrainian) {
  struct Row {
    int from, to;
    bool rebuilt;
  };
  const Row rows[] = {{1, 3, false}, {3, 1, false}, {3, 2, true},
                      {2, 3, true},  {0, 1, true},  {1, 0, true}};
  Create();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to));
    window->ApplyLanguage(row.from);
    MarkFonts();
    window->ApplyLanguage(row.to);
    EXPECT_EQ(FontsRebuilt(), row.rebuilt);
    EXPECT_EQ(window->Language().Applied(), row.to);
    EXPECT_EQ(window->GetPaintManager().GetFontInfo(0)->sFontName, "Noto Sans Thai");
  }
}

// The face and the rebuilding come from the language's row.
TEST_F(LanguageTest, FontFaceComesFromTheLanguageRow) {
  testsupport::TempFolder data;
  data.WriteFile("Language.config", R"({ "Language" : [
      { "Language_ID" : 1033, "Language_file" : "lan_en.xml", "Language_name" : "en",
        "Language_font" : "Noto Sans" },
      { "Language_ID" : 1054, "Language_file" : "lan_th.xml", "Language_name" : "th",
        "Language_font" : "Noto Sans Thai", "Language_font_rebuild" : true } ] })");
  defaultData = data.str();
  StoreLanguageId(Json::Value(1033));
  Create();
  EXPECT_EQ(window->GetPaintManager().GetFontInfo(0)->sFontName, "Noto Sans");
  window->ApplyLanguage(1);
  EXPECT_EQ(window->GetPaintManager().GetFontInfo(0)->sFontName, "Noto Sans Thai");
  window->ApplyLanguage(0);
  EXPECT_EQ(window->GetPaintManager().GetFontInfo(0)->sFontName, "Noto Sans");
}

TEST_F(LanguageTest, TheAppliedLanguageAgainChangesNothing) {
  Create();
  window->ApplyLanguage(1);
  EXPECT_EQ(StoredId(), 1033u);
  std::filesystem::remove(settingsFile);
  MarkFonts();
  trace.Clear();
  window->ApplyLanguage(1);
  EXPECT_FALSE(std::filesystem::exists(settingsFile));
  EXPECT_FALSE(FontsRebuilt());
  EXPECT_FALSE(trace.Contains("写成功！"));
}

// The settings window's message: an index outside the list is refused; one
// in it is shown and stored.
TEST_F(LanguageTest, AChangeMessageOutsideTheListIsRefused) {
  Create();
  ASSERT_EQ(window->Language().Applied(), 1);
  Send(UWM_LANGUAGE_CHANGED_MSG, 99);
  EXPECT_TRUE(trace.Contains("language: index 99"));
  EXPECT_EQ(window->Language().Current(), 1);
  EXPECT_EQ(window->Language().Applied(), 1);
  EXPECT_EQ(Text(), "Images");
  Send(UWM_LANGUAGE_CHANGED_MSG, 3);
  EXPECT_EQ(window->Language().Applied(), 3);
  EXPECT_EQ(Text(), "图片");
  EXPECT_EQ(StoredId(), 2052u);
}

TEST_F(LanguageTest, ChangeFromTheSettingsWindowReachesItAfterTheTexts) {
  SettingsRecord record;
  beforeCreate = [&](SeamedMainWnd& w) {
    w.m_makeSettingsWnd = [&record] {
      // The user picks Thai: the settings window tells the main window and waits.
      return std::make_unique<StandInSettingsWnd>(&record, [](HWND settings) {
        ::SendMessage(platform::GetMainWindow(), UWM_LANGUAGE_CHANGED_MSG, 2, 0);
        (void)settings;
      });
    };
  };
  Create();
  window->OpenSettingsWindow(0);
  EXPECT_EQ(record.language, 1);  // the language when it opened
  EXPECT_THAT(record.languageMessages, ElementsAre(Pair(0u, 0)));
  EXPECT_EQ(record.textAtLanguageMessage, "รูปภาพ");
  EXPECT_EQ(window->Language().Current(), 2);
  EXPECT_EQ(StoredId(), 1054u);
}

// The title bar's lighting button follows the language; a language file
// without its ids shows the built-in fallback, never an id or nothing.
TEST_F(LanguageTest, LightingButtonFollowsTheLanguage) {
  struct Row {
    int index;
    const char* on;
    const char* off;
  };
  const Row rows[] = {
      {0, "Керування світлом: увімк.", "Керування світлом: вимк."},
      {1, "Lighting control on", "Lighting control off"},
      {2, "ควบคุมไฟ", "ไม่ควบคุมไฟ"},
      {3, "控制灯光", "不控制灯光"},
  };
  Create();
  CControlUI* status = Find("control_light_status");
  ASSERT_NE(status, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    window->ApplyLanguage(row.index);
    EXPECT_EQ(status->GetText(), row.on);
    Click("control_light_status");
    EXPECT_EQ(status->GetText(), row.off);
    Click("control_light_status");
    EXPECT_EQ(status->GetText(), row.on);
  }
  Destroy();

  testsupport::TempFolder data;
  data.WriteFile("lan_old.xml", "<Language><Text id=\"skin_image_text\" value=\"Old\"/></Language>");
  data.WriteFile("Language.config", R"({ "Language" : [ { "Language_ID" : 1033, "Language_file" : ")" +
                                        data.str() + R"(lan_old.xml", "Language_name" : "en" } ] })");
  defaultData = data.str();
  Create();
  EXPECT_EQ(Text(), "Old");
  EXPECT_EQ(Find("control_light_status")->GetText(), "Lighting control on");
}

TEST_F(LanguageTest, BrokenLanguageListKeepsEverything) {
  struct Row {
    const char* name;
    const char* config;  // null: no file
    int index;
    const char* reason;
  };
  const Row rows[] = {
      {"no Language.config", nullptr, 0, "Language.config is missing"},
      {"not JSON", "{ \"Language\" : [", 0, "Language.config is missing"},
      {"no language list", "{ \"Language\" : 5 }", 0, "Language.config is missing"},
      {"index beyond the list", R"({ "Language" : [ { "Language_ID" : 1058, "Language_file" :
           "lan_uk.xml", "Language_name" : "uk" } ] })",
       3, "no entry 3"},
      {"language file missing", R"({ "Language" : [ { "Language_ID" : 1058, "Language_file" :
           "lan_xx.xml", "Language_name" : "xx" } ] })",
       0, "\"lan_xx.xml\" of entry 0 is missing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::TempFolder data;
    if (row.config) data.WriteFile("Language.config", row.config);
    defaultData = data.str();
    std::filesystem::remove(settingsFile);
    StoreLanguageId(Json::Value(2052));
    Create();
    const int applied = window->Language().Applied();
    const CDuiString text = Text();
    const std::optional<uint32_t> stored = StoredId();
    if (row.index == 0) {
      // Start-up already met the fault: the texts of window creation stay.
      EXPECT_EQ(applied, -1);
      EXPECT_EQ(text, "图片");
      EXPECT_EQ(stored, 2052u);
    }
    MarkFonts();
    trace.Clear();
    window->ApplyLanguage(row.index);
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(FontsRebuilt());
    EXPECT_EQ(window->Language().Applied(), applied);
    EXPECT_EQ(StoredId(), stored);
    EXPECT_TRUE(trace.Contains(row.reason));
    EXPECT_FALSE(trace.Contains("写成功！"));
    Destroy();
  }
}

}  // namespace
