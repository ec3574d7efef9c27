// The main window's music-light styles: AudioFile.json loaded, stored and
// reset, and the music window opened from its button.
#include <gmock/gmock.h>

#include <QTimer>

#include <signal.h>

#include <chrono>
#include <set>
#include <thread>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "AppTestSupport.h"
#include "app/Startup.h"
#include "dui/control/CSliderUI.h"
#include "dui/window/DefaultKeyEvent.h"
#include "music/MusicWnd.h"
#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"
#include "storage/ShellServices.h"
#include "tests/platform/support/ChildProcess.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/ReadFaultScope.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using namespace DuiLib;

namespace {

std::string SourceDefault() {
  std::ifstream in(SourceFolder() + "DefaultData/AudioFile.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Styled(const std::string& json) {
  return WriteStyledJson(ParseJsonText(json).value()) + "\n";
}

class MusicStylesTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    defaults.WriteFile("AudioFile.json", SourceDefault());
    beforeCreate = [this](SeamedMainWnd& w) { w.defaultDataFolder = defaults.str(); };
    SetMessageBoxHook([this](HWND, const CDuiString*, const CDuiString& text, int, bool, int) {
      boxes.push_back(text.str());
      return UINT{1};
    });
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    SetMessageBoxHook({});
  }

  std::string UserPath() const { return (home / "data/TQ580/AudioFile.json").string(); }
  std::optional<std::string> UserFile() const {
    std::ifstream in(UserPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The contents of the kept copies of the user file, removing them.
  std::vector<std::string> TakeBadCopies() const {
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(home / "data/TQ580")) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("AudioFile.json.") || !name.ends_with(".bad")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      copies.push_back(entry.is_directory() ? std::string("<folder>") : text.str());
      std::filesystem::remove_all(entry.path());
    }
    return copies;
  }
  void WriteUser(const std::optional<std::string>& text) {
    std::filesystem::create_directories(home / "data/TQ580");
    std::filesystem::remove(UserPath());
    if (text) std::ofstream(UserPath(), std::ios::binary) << *text;
  }

  // Opens the music window from its button; `script` runs inside its modal loop.
  void OpenMusic(const std::function<void(MusicWnd&)>& script) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      platform::ProcessPendingMessages();  // the window's "windowinit"
      auto* music = dynamic_cast<MusicWnd*>(CWindowWnd::FromHandle(window->MusicHandle()));
      ran = music != nullptr;
      if (music) script(*music);
    });
    Click("music_setting_btn");
    EXPECT_TRUE(ran);
    EXPECT_EQ(window->MusicHandle(), nullptr);
  }

  static void Click(MusicWnd& music, const char* name) {
    music.GetPaintManager().InjectClick(music.GetPaintManager().FindControl(name));
  }
  static void ClickSliderAt(MusicWnd& music, const char* name, int value) {
    CPaintManagerUI& pm = music.GetPaintManager();
    pm.UpdateLayout();
    auto* slider = dynamic_cast<CSliderUI*>(pm.FindControl(name));
    ASSERT_NE(slider, nullptr);
    const RECT rc = slider->GetPos();
    const long travel = rc.right - rc.left - slider->GetThumbSize().cx;
    const POINT at{rc.left + slider->GetThumbSize().cx / 2 + travel * value / 9,
                   (rc.top + rc.bottom) / 2};
    pm.InjectButtonDown(at);
    pm.InjectButtonUp(at);
  }
  using MainWindowFixture::Click;

  testsupport::TempFolder home;
  testsupport::DataHomeScope dataHome{(home / "data").string()};
  testsupport::TempFolder defaults;
  std::vector<std::string> boxes;
};

AudioStyleInfo DefaultStyles() {
  return AudioStyleFromJson(ParseJsonText(SourceDefault()).value()["Device"]["AudioLightInfo"]);
}

TEST_F(MusicStylesTest, BadUserFilesLoadByTheRules) {
  struct Row {
    const char* name;
    std::optional<std::string> file;
    bool defaultCopied;
    int style;
    const char* name1;
    int red0, green0, blue0;
  };
  const Row rows[] = {
      {"missing", std::nullopt, true, 0, "第一组", 9, 0, 0},
      {"empty", "", true, 0, "第一组", 9, 0, 0},
      {"not JSON", "{\"Device\": {", true, 0, "第一组", 9, 0, 0},
      {"byte-order mark",
       "\xEF\xBB\xBF{\"Device\":{\"AudioLightInfo\":{\"nAudioStyle\":2,\"nStyleName1\":\"Mine\","
       "\"nStyleR0\":7}}}",
       false, 2, "Mine", 7, 0, 0},
      {"root array", "[{\"Device\":{}}]", true, 0, "第一组", 9, 0, 0},
      {"empty object", "{}", true, 0, "第一组", 9, 0, 0},
      {"NUL at the start", std::string("\0{\"Device\":{}}", 14), true, 0, "第一组", 9, 0, 0},
      {"over 16 MiB", "{\"Device\":{\"x\":\"" + std::string(16 << 20, 'x') + "\"}}", true, 0,
       "第一组", 9, 0, 0},
      {"Device null", "{\"Device\":null}", true, 0, "第一组", 9, 0, 0},
      {"Device a string", "{\"Device\":\"AudioLightInfo\"}", true, 0, "第一组", 9, 0, 0},
      {"Device an array", "{\"Device\":[{\"AudioLightInfo\":{}}]}", true, 0, "第一组", 9, 0, 0},
      {"AudioLightInfo missing", "{\"Device\":{\"Other\":1}}", false, 0, "", 0, 0, 0},
      {"AudioLightInfo a string", "{\"Device\":{\"AudioLightInfo\":\"x\"}}", false, 0, "", 0, 0, 0},
      {"levels as strings, floats, negatives, beyond 32 bits",
       "{\"Device\":{\"AudioLightInfo\":{\"nAudioStyle\":300,\"nStyleR0\":\"5\",\"nStyleG0\":1.5,"
       "\"nStyleB0\":-3,\"nStyleR1\":8589934592}}}",
       false, 44, "", 0, 0, 253},
      {"names as numbers",
       "{\"Device\":{\"AudioLightInfo\":{\"nStyleName1\":12,\"nStyleR0\":1e30}}}", false, 0, "", 0,
       0, 0},
      {"invalid UTF-8 in a name", "{\"Device\":{\"AudioLightInfo\":{\"nStyleName1\":\"x\xC3(\"}}}",
       false, 0, "x\xEF\xBF\xBD(", 0, 0, 0},
  };
  Create();
  const std::string defaultText = SourceDefault();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteUser(row.file);
    window->LoadAudioStyles();
    const AudioStyleInfo& styles = window->Music().AudioStyles();
    EXPECT_EQ(styles.nAudioStyle, row.style);
    EXPECT_EQ(styles.names[0].str(), row.name1);
    EXPECT_EQ(styles.colours[0].red, row.red0);
    EXPECT_EQ(styles.colours[0].green, row.green0);
    EXPECT_EQ(styles.colours[0].blue, row.blue0);
    EXPECT_EQ(UserFile(), row.defaultCopied ? std::optional(defaultText) : row.file);
    // What the default replaced is kept aside byte for byte.
    const bool replaced = row.defaultCopied && row.file && !row.file->empty();
    EXPECT_EQ(TakeBadCopies(), replaced ? std::vector{*row.file} : std::vector<std::string>{});
  }
}

TEST_F(MusicStylesTest, StartUpCopiesTheDefaultAndReadsIt) {
  Create();
  EXPECT_EQ(UserFile(), SourceDefault());
  EXPECT_EQ(window->Music().AudioStyles(), DefaultStyles());
}

// A write turns text that is not UTF-8 into U+FFFD: the original is kept first, once.
TEST_F(MusicStylesTest, TextNotUtf8IsKeptBeforeTheFileIsRewritten) {
  Create();
  const std::string original = "{\"Device\": {}, \"Note\": \"x\xff\"}";
  WriteUser(original);
  ASSERT_EQ(window->Music().WriteAudioFileDevice(Json::Value(Json::objectValue),
                                                 DuiLib::CDuiString(UserPath())), 0);
  EXPECT_EQ(TakeBadCopies(), std::vector<std::string>{original});
  EXPECT_EQ(UserFile()->find('\xff'), std::string::npos);
  ASSERT_EQ(window->Music().WriteAudioFileDevice(Json::Value(Json::objectValue),
                                                 DuiLib::CDuiString(UserPath())), 0);
  EXPECT_TRUE(TakeBadCopies().empty());
}

TEST_F(MusicStylesTest, WithoutTheDefaultNothingIsWrittenAndConfirmingWritesAValidFile) {
  std::filesystem::remove(defaults / "AudioFile.json");
  Create();
  EXPECT_EQ(UserFile(), std::nullopt);
  EXPECT_TRUE(trace.Contains(defaults.str() + "AudioFile.json is missing"));
  EXPECT_EQ(window->Music().AudioStyles(), AudioStyleInfo());

  OpenMusic([](MusicWnd& music) {
    ClickSliderAt(music, "audio_b_slider", 3);
    Click(music, "okbtn");
  });
  const std::optional<std::string> text = UserFile();
  ASSERT_TRUE(text);
  const Json::Value written = ParseJsonText(*text).value();
  EXPECT_EQ(*text, WriteStyledJson(written) + "\n");
  EXPECT_EQ(written["Device"]["AudioLightInfo"].size(), 17u);
  EXPECT_EQ(written["Device"]["AudioLightInfo"]["nStyleB0"].asInt(), 3);

  // A reset without the default keeps the user's good file.
  const std::string good = *text;
  trace.Clear();
  window->Music().ResetAudioStyles();
  EXPECT_EQ(UserFile(), good);
  EXPECT_TRUE(trace.Contains("AudioFile.json is missing"));
  EXPECT_EQ(window->Music().AudioStyles(), AudioStyleInfo());
}

// A folder in the user file's place is moved aside before the default is
// written. A damaged file that can be neither copied nor moved is never
// written over: the styles live in memory for this run and a save says so.
TEST_F(MusicStylesTest, AnUnusableUserFileIsKeptAsideOrNeverWrittenOver) {
  std::filesystem::create_directories(UserPath());
  Create();
  EXPECT_EQ(UserFile(), SourceDefault());
  EXPECT_EQ(TakeBadCopies(), std::vector<std::string>{"<folder>"});

  WriteUser("{\"Device\": 7}");
  testsupport::ReadFaultScope fault(UserPath(), EACCES, EIO);
  trace.Clear();
  window->LoadAudioStyles();
  EXPECT_TRUE(trace.Contains(UserPath() + " is left as it is"));
  EXPECT_EQ(window->Music().AudioStyles(), DefaultStyles());
  boxes.clear();
  OpenMusic([](MusicWnd& music) {
    ClickSliderAt(music, "audio_r_slider", 4);
    Click(music, "okbtn");
  });
  EXPECT_EQ(window->Music().AudioStyles().colours[0].red, 4);
  EXPECT_EQ(boxes, std::vector<std::string>{"message_text_40"});
  EXPECT_TRUE(TakeBadCopies().empty());
  // No user folder at all: nothing written, the call says so.
  EXPECT_NE(window->Music().WriteAudioFileDevice(Json::Value(Json::objectValue), ""), 0);
}

TEST_F(MusicStylesTest, ConfirmingWritesTheSeventeenKeysAndKeepsEverythingElse) {
  const std::string original = Styled(R"({
    "Before": {"list": [1, 2, 3], "text": "值"},
    "Device": {"AudioLightInfo": {"nAudioStyle": 1, "nStyleName2": "Two", "nStyleR1": 2,
                                  "Unknown": true},
               "Keep": {"deep": [{"a": 1}]}},
    "Zed": "z"})");
  WriteUser(original);
  Create();
  OpenMusic([](MusicWnd& music) {
    Click(music, "audio_select_tab3");
    ClickSliderAt(music, "audio_g_slider", 7);
    CPaintManagerUI& pm = music.GetPaintManager();
    pm.InjectClick(pm.FindControl("audio_edit_name2"));
    for (int i = 0; i < 3; ++i) pm.InjectKeyDown(UIKEY_BACK);
    Click(music, "okbtn");  // focus leaves the edit first
  });
  Json::Value expected = ParseJsonText(original).value();
  AudioStyleInfo stored = AudioStyleFromJson(expected["Device"]["AudioLightInfo"]);
  stored.nAudioStyle = 2;
  stored.colours[2].green = 7;
  stored.names[1] = "第二组";
  EXPECT_EQ(window->Music().AudioStyles(), stored);
  expected["Device"]["AudioLightInfo"] = AudioStyleToJson(stored);
  EXPECT_EQ(UserFile(), WriteStyledJson(expected) + "\n");
}

TEST_F(MusicStylesTest, ConfirmingWithoutChangesStillRewritesTheFile) {
  const std::string compact =
      "{\"Device\":{\"AudioLightInfo\":{\"nAudioStyle\":3,\"nStyleName4\":\"Four\",\"nStyleB3\":9}},"
      "\"Other\":[1,2]}";
  WriteUser(compact);
  Create();
  const AudioStyleInfo before = window->Music().AudioStyles();
  OpenMusic([](MusicWnd& music) { Click(music, "okbtn"); });
  Json::Value expected = ParseJsonText(compact).value();
  expected["Device"]["AudioLightInfo"] = AudioStyleToJson(before);
  EXPECT_EQ(UserFile(), WriteStyledJson(expected) + "\n");
  EXPECT_EQ(window->Music().AudioStyles(), before);
}

// The default names show translated, yet confirming without an edit leaves
// the shipped file byte for byte, in every language.
TEST_F(MusicStylesTest, ConfirmingTranslatedDefaultNamesKeepsTheFile) {
  WriteUser(std::nullopt);
  Create();
  ASSERT_EQ(UserFile(), SourceDefault());
  for (const char* language : {"lan_en.xml", "lan_th.xml", "lan_cn.xml"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadLanguage(language));
    std::string shown;
    OpenMusic([&](MusicWnd& music) {
      CPaintManagerUI& pm = music.GetPaintManager();
      for (const char* edit : {"audio_edit_name1", "audio_edit_name2", "audio_edit_name3",
                               "audio_edit_name4"})
        pm.InjectClick(pm.FindControl(edit));  // focus passes through each name
      shown = pm.FindControl("audio_edit_name2")->GetText().str();
      Click(music, "okbtn");
    });
    EXPECT_EQ(shown, CResourceManager::GetInstance()->GetText("music_group_2_text").str());
    EXPECT_EQ(UserFile(), SourceDefault());
    EXPECT_EQ(window->Music().AudioStyles(), DefaultStyles());
  }
}

TEST_F(MusicStylesTest, CancellingKeepsTheFileAndTheStyles) {
  const std::string compact = "{\"Device\":{\"AudioLightInfo\":{\"nAudioStyle\":1,\"nStyleG1\":4}}}";
  struct Row {
    const char* name;
    std::function<void(MusicWnd&)> cancel;
  };
  const Row rows[] = {
      {"close button", [](MusicWnd& m) { Click(m, "closebtn"); }},
      {"Escape", [](MusicWnd& m) { m.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); }},
  };
  WriteUser(compact);
  Create();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AudioStyleInfo before = window->Music().AudioStyles();
    OpenMusic([&](MusicWnd& music) {
      ClickSliderAt(music, "audio_r_slider", 8);
      row.cancel(music);
    });
    EXPECT_EQ(UserFile(), compact);
    EXPECT_EQ(window->Music().AudioStyles(), before);
  }
}

TEST_F(MusicStylesTest, ChildWindowCloseEndsWithNothingStoredAndASecondOpenIsRefused) {
  WriteUser(std::nullopt);
  Create();
  const std::optional<std::string> before = UserFile();
  HWND during = nullptr;
  OpenMusic([&](MusicWnd& music) {
    during = window->MusicHandle();
    EXPECT_EQ(during, music.GetHWND());
    window->ShowMusicWnd();  // refused: it would run a second loop here
    EXPECT_EQ(window->MusicHandle(), during);
    ClickSliderAt(music, "audio_r_slider", 1);
    window->CloseChildWindows();  // the main window's close button, the tray
  });
  EXPECT_NE(during, nullptr);
  EXPECT_FALSE(IsWindow(during));
  EXPECT_EQ(UserFile(), before);
  EXPECT_EQ(window->Music().AudioStyles(), DefaultStyles());
}

TEST_F(MusicStylesTest, ResetWritesTheDefaultCopyAndReloadsIt) {
  WriteUser("{\"Device\":{\"AudioLightInfo\":{\"nAudioStyle\":3}},\"Other\":1}");
  Create();
  EXPECT_EQ(window->Music().AudioStyles().nAudioStyle, 3);
  window->Music().ResetAudioStyles();
  EXPECT_EQ(UserFile(), SourceDefault());
  EXPECT_EQ(window->Music().AudioStyles(), DefaultStyles());
}

// The system close command inside the music window closes only it: its loop
// returns 0, nothing is stored, and the program runs on until it is ended.
TEST_F(MusicStylesTest, SystemCloseClosesOnlyTheMusicWindow) {
  bool mainAliveAfterClose = false;
  WriteUser(std::nullopt);
  Create(false);
  const std::optional<std::string> before = UserFile();
  HWND music = nullptr;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      music = window->MusicHandle();
      if (auto* wnd = dynamic_cast<MusicWnd*>(CWindowWnd::FromHandle(music))) {
        ClickSliderAt(*wnd, "audio_r_slider", 2);
        wnd->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      }
    });
    window->ShowMusicWnd();
    DebugOutput("music closed");
    QTimer::singleShot(0, [&] {
      mainAliveAfterClose = IsWindow(hwnd);
      ::PostQuitMessage(0);
    });
  });
  RunMainLoop(*window);
  EXPECT_NE(music, nullptr);
  EXPECT_TRUE(mainAliveAfterClose);
  EXPECT_FALSE(IsWindow(music));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(UserFile(), before);
  const auto records = trace.records();
  const auto closed = std::find(records.begin(), records.end(), "music closed");
  const auto quit = std::find(records.begin(), records.end(), "退出测试");
  ASSERT_NE(closed, records.end());
  ASSERT_NE(quit, records.end());
  EXPECT_LT(closed, quit);
}

}  // namespace

namespace {

// A writer killed at any moment leaves the old or the new file, never a torn one.
TEST(AudioFileKillTest, KilledWriterLeavesAWholeFile) {
  testsupport::TempFolder folder;
  const std::string path = (folder / "AudioFile.json").string();
  std::set<std::string> seen;
  for (int round = 0; round < 25; ++round) {
    testsupport::ChildProcess writer({TQ580_AUDIO_FILE_PROBE, path});
    ASSERT_EQ(writer.ReadLine(), "ready");
    std::this_thread::sleep_for(std::chrono::microseconds(300 * (round % 10)));
    writer.Kill(SIGKILL);
    writer.Wait();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<Json::Value> document = ParseJsonText(text.str());
    ASSERT_TRUE(document) << "round " << round;
    ASSERT_EQ(text.str(), WriteStyledJson(*document) + "\n") << "round " << round;
    ASSERT_EQ((*document)["Device"]["AudioLightInfo"].size(), 17u);
    seen.insert(text.str());
  }
  EXPECT_GE(seen.size(), 1u);
}

}  // namespace
