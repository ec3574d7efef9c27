#include "update/CSetWnd.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "dui/control/CComboUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CResourceManager.h"
#include "controls/RegisterControls.h"
#include "messages/AppMessages.h"
#include "platform/bus/MessageBus.h"
#include "platform/files/Sha256.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/message/Window.h"
#include "storage/ShellServices.h"
#include "platform/message/MessageQueue.h"
#include "platform/paths/DataFolders.h"
#include "storage/JsonFileHelper.h"
#include "storage/JsonAccess.h"
#include "tests/platform/message/RecordingWindow.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/CUpdateInfoListItemUI.h"

namespace {

namespace fs = std::filesystem;
using platformtest::RecordingWindow;

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
    platform::ProcessPendingMessages();
  }
  return true;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
         std::to_string(local.tm_mday);
}

DeviceVersionInfo Mouse(int version = 0x0102) {
  return {2, 3, version, "OVRIN", "M1", "MOUSE", "Mouse", ""};
}
DeviceVersionInfo Application(int version = 104) {
  return {0, 1, version, "OVRIN", "ALL", "TQ580", "TQ580", "V0104"};
}

class CSetWndTest : public updatetest::HttpsTest {
 protected:
  void SetUp() override {
    HttpsTest::SetUp();
    const char* root = std::getenv("TQ580_SOURCE_DIR");
    DuiLib::CPaintManagerUI::SetResourcePath((std::string(root ? root : ".") + "/skin/").c_str());
    DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
    DuiLib::RegisterCustomControls();
    DuiLib::CControlFactory::GetInstance()->RegistControl("CUpdateInfoListItemUI",
                                                          CreateUpdateInfoListItemUI);
    fs::remove(platform::GetUserDataFolder() + "updatetime.config");
  }
  void TearDown() override {
    window_.reset();
    HttpsTest::TearDown();
  }

  // Opens the window as the main window does and lets its check run to its end.
  CSetWnd& Open(std::vector<DeviceVersionInfo> items, bool waitForCheck = true,
               std::unique_ptr<CSetWnd> window = nullptr) {
    window_ = window ? std::move(window) : std::make_unique<CSetWnd>();
    EXPECT_NE(window_->Create(main_.hwnd(), "SetWnd", 0, 0, 0, 0, 630, 500), nullptr);
    window_->SetParentInfo(main_.hwnd(), 0);
    window_->SetDeviceVersionList(std::move(items));
    window_->ShowWindow(true, false);
    if (waitForCheck) {
      EXPECT_TRUE(PumpUntil([&] {
        const int result = window_->GetCheckResult();
        return result != CHECK_RUNNING && result != CHECK_UPDATING;
      }));
    }
    return *window_;
  }
  void Reply(const std::string& json) { server().Route(Route("/api/updates", 200, json)); }
  std::string Text(const char* name) {
    return window_->GetPaintManager().FindControl(name)->GetText().str();
  }
  void Click(const char* name) {
    DuiLib::TNotifyUI msg;
    msg.sType = "click";
    msg.pSender = window_->GetPaintManager().FindControl(name);
    window_->Notify(msg);
  }

  RecordingWindow main_{platform::WindowDescription{"MainWnd", "TQ580"}};
  // Outlives the window: its workers wait on it until they are stopped.
  std::optional<testsupport::FakeClockScope> clock_;
  std::unique_ptr<CSetWnd> window_;
};

TEST_F(CSetWndTest, FirstRunWritesTodayAndAllUpToDateShowsTheDate) {
  Reply(R"({"name": "Mouse", "version": "0102", "version_name": "1.2", "device_id": 2})");
  CSetWnd& window = Open({Mouse()});
  EXPECT_EQ(window.GetCheckResult(), CHECK_UP_TO_DATE);
  EXPECT_EQ(window.GetLastCheckDate(), Today());
  EXPECT_EQ(Text("Update_Status_text"), "Up to date. Last check: " + Today());
  EXPECT_EQ(main_.Count(UWM_UPDATE_CHECKED_MSG), 1u);
  const Json::Value stored = JsonFileHelper::ReadJsonFile(
      DuiLib::CDuiString(platform::GetUserDataFolder() + "updatetime.config"));
  EXPECT_EQ(JsonString(JsonMember(JsonMember(stored, "updatelasttime"), "value")), Today());
  ASSERT_EQ(window.GetRowCount(), 1);
  EXPECT_EQ(window.GetRow(0)->GetState(), UPDATE_OK);
  EXPECT_FALSE(window.GetRow(0)->FindSubControl("check_name_select")->IsEnabled());
  EXPECT_EQ(window_->GetPaintManager().FindControl("update_status_image")->GetBkImage().str(),
            "icons/update_status.svg");
}

TEST_F(CSetWndTest, StoredDateIsShownAndKept) {
  JsonFileHelper::WriteStyledJsonFile(
      [] {
        Json::Value root;
        root["updatelasttime"]["value"] = "2024-7-19";
        return root;
      }(),
      DuiLib::CDuiString(platform::GetUserDataFolder() + "updatetime.config"));
  Reply(R"({"name": "Mouse", "version": "0102", "device_id": 2})");
  Open({Mouse()});
  EXPECT_EQ(Text("Update_Status_text"), "Up to date. Last check: 2024-7-19");
}

TEST_F(CSetWndTest, NoInformationCases) {
  struct Case {
    const char* name;
    std::string apiBase;  // "good": the server's
    std::string reply;
    std::vector<DeviceVersionInfo> items;
    std::string status = "No update information (server not reached)";
  };
  const Case cases[] = {
      {"no items", "good", "{}", {}},
      {"no server configured", "", "{}", {Mouse(), Application()},
       "No update information: this build names no update server."},
      {"error pages count as failures", "good", "<html>502</html>", {Mouse(), Application()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestSeam seam = *GetHttpTestSeam();
    seam.apiBase = c.apiBase == "good" ? server().Url("/api/") : c.apiBase;
    SetHttpTestSeam(seam);
    Reply(c.reply);
    CSetWnd& window = Open(c.items);
    EXPECT_EQ(window.GetCheckResult(), CHECK_NO_INFO);
    EXPECT_EQ(Text("Update_Status_text"), c.status);
    // No answer is no success: a neutral mark, no "Up to date" row, no check date stored.
    EXPECT_EQ(window_->GetPaintManager().FindControl("update_status_image")->GetBkImage().str(),
              "icons/update_no_info.svg");
    for (int i = 0; i < window.GetRowCount(); ++i) {
      EXPECT_EQ(window.GetRow(i)->GetState(), UPDATE_NO_INFO);
      EXPECT_EQ(window.GetRow(i)->FindSubControl("update_status_text")->GetText().str(),
                "No information");
      EXPECT_FALSE(window.GetRow(i)->FindSubControl("check_name_select")->IsEnabled());
    }
    EXPECT_FALSE(fs::exists(platform::GetUserDataFolder() + "updatetime.config"));
    window_.reset();
  }
}

TEST_F(CSetWndTest, NewerVersionIsOfferedTickedAndApplicationRowRenamed) {
  Reply(R"({"name": "x", "version": "0103", "version_name": "1.3", "device_id": 2,
            "path": "https://localhost/fw.bin"})");
  CSetWnd& window = Open({Mouse(), Application(105)});
  EXPECT_EQ(window.GetCheckResult(), CHECK_HAVE_UPDATE);
  CUpdateInfoListItemUI* mouse = window.GetRow(0);
  CUpdateInfoListItemUI* app = window.GetRow(1);
  EXPECT_EQ(mouse->GetState(), UPDATE_NEED);
  EXPECT_TRUE(mouse->IsChecked());
  EXPECT_EQ(mouse->GetNewVersion().str(), "V0103");
  EXPECT_EQ(mouse->GetUserData().str(), "https://localhost/fw.bin");
  EXPECT_EQ(window.GetRecords()[0].localPath,
            std::string(std::getenv("XDG_CACHE_HOME")) + "/TQ580/UpdateData/Mouse.bin");
  // The application's row: "AP" at first, its display name once its answer came.
  EXPECT_EQ(app->FindSubControl("check_name_select")->GetText().str(), "TQ580");
  EXPECT_TRUE(window_->GetPaintManager().FindControl("update_fw_and_ap")->IsEnabled());
}

TEST_F(CSetWndTest, ApplicationRowIsAPUntilItsResultComes) {
  Json::Value stalled;
  stalled["path"] = "/api/updates";
  stalled["stall"] = true;
  server().Route(stalled);
  CSetWnd& window = Open({Application()}, false);
  auto name = [&] {
    return window.GetRow(0)->FindSubControl("check_name_select")->GetText().str();
  };
  ASSERT_TRUE(PumpUntil([&] { return window.GetRowCount() == 1; }));
  EXPECT_EQ(name(), "AP");
  // Its answer never comes (the request times out): still renamed on that result.
  ASSERT_TRUE(PumpUntil([&] { return window.GetCheckResult() == CHECK_NO_INFO; }));
  EXPECT_EQ(name(), "TQ580");
}

TEST_F(CSetWndTest, UntickedRowLosesItsCheckBoxAtConfirmation) {
  Reply(R"({"name": "x", "version": "0103", "device_id": 2, "path": "https://localhost/none"})");
  CSetWnd& window = Open({Mouse(), Mouse(0x0101)});
  window.GetRow(1)->SetChecked(false);
  Click("update_OK_btn");
  EXPECT_EQ(window.GetRow(1)->GetState(), UPDATE_NEED);
  EXPECT_FALSE(window.GetRow(1)->FindSubControl("check_name_select")->IsEnabled());
  EXPECT_NE(window.GetRow(0)->GetState(), UPDATE_NEED);  // queued
}

TEST_F(CSetWndTest, FailedDownloadIsRetriedByConfirmingAgain) {
  testsupport::FakeClockScope& clock = clock_.emplace();
  Reply(R"({"name": "x", "version": "0103", "device_id": 2, "path": ")" +
        server().Url("/missing.bin") + R"("})");
  server().Route(Route("/missing.bin", 404, "gone"));
  CSetWnd& window = Open({Mouse()});
  Click("update_OK_btn");
  ASSERT_TRUE(PumpUntil([&] { return window.GetRow(0)->GetState() == UPDATE_FAIL; }));
  EXPECT_TRUE(window.GetRow(0)->IsChecked());
  // Nothing runs: the header leaves "Updating" and the update button is back.
  EXPECT_EQ(window.GetCheckResult(), CHECK_HAVE_UPDATE);
  EXPECT_TRUE(window_->GetPaintManager().FindControl("update_fw_and_ap")->IsEnabled());

  Json::Value file = Route("/missing.bin", 200, "abcdefgh");
  file["size"] = 5000;
  server().Route(file);
  Click("update_OK_btn");
  // The worker's wait after the failed download runs on the fake clock.
  ASSERT_TRUE(PumpUntil([&] {
    clock.Advance(500);
    return window.GetRow(0)->GetState() == DOWNLOAD_OK;
  }));
  window.StopThreads();  // before its hand-over
  EXPECT_TRUE(fs::exists(window.GetRecords()[0].localPath));
}

TEST_F(CSetWndTest, BusyWindowRefusesToCloseAndStopEndsAStalledDownload) {
  Reply(R"({"name": "x", "version": "0103", "device_id": 2, "path": ")" +
        server().Url("/stalled.bin") + R"("})");
  Json::Value stalled = Route("/stalled.bin", 200, "z");
  stalled["size"] = 3000;
  stalled["send"] = 100;
  stalled["then"] = "stall";
  server().Route(stalled);
  HttpTestSeam seam = *GetHttpTestSeam();
  seam.receiveMs = seam.sendMs = 30000;
  SetHttpTestSeam(seam);
  CSetWnd& window = Open({Mouse()});
  Click("update_OK_btn");
  ASSERT_TRUE(PumpUntil([&] { return window.GetRow(0)->GetState() == DOWNLOAD_ING; }));
  window.SendMessage(WM_CLOSE, 0, 0);
  Click("closebtn");
  Click("laterbtn");
  EXPECT_TRUE(IsWindow(window.GetHWND()));
  EXPECT_EQ(window.GetRow(0)->GetState(), DOWNLOAD_ING);

  testsupport::TraceCapture trace;
  const auto start = std::chrono::steady_clock::now();
  window.StopThreads();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100 * 3));
  EXPECT_EQ(trace.Count("所有对象处于激发状态\n"), 3u);
  EXPECT_EQ(trace.Count("所有对象处于非激发状态，超时\n"), 0u);
  window.StopThreads();  // a second call does nothing
  EXPECT_EQ(trace.Count("所有对象处于激发状态\n"), 3u);
}

TEST_F(CSetWndTest, LanguagesAndDpi) {
  Reply(R"({"name": "Mouse", "version": "0102", "device_id": 2})");
  CSetWnd& window = Open({Mouse()});
  auto* combo = dynamic_cast<DuiLib::CComboUI*>(
      window.GetPaintManager().FindControl("Language_combox_info"));
  ASSERT_NE(combo, nullptr);
  EXPECT_GT(combo->GetCount(), 1);
  EXPECT_EQ(combo->GetCurSel(), 0);
  combo->SelectItem(1, false, true);
  EXPECT_EQ(main_.Count(UWM_LANGUAGE_CHANGED_MSG), 1u);
  EXPECT_EQ(main_.messages().back(), (platformtest::Received{UWM_LANGUAGE_CHANGED_MSG, 1, 0}));

  testsupport::TraceCapture trace;
  window.SetDPI(144);
  EXPECT_EQ(window.GetDPI(), 144);
  window.SetDPI(100);
  EXPECT_EQ(window.GetDPI(), 96);
  EXPECT_TRUE(trace.Contains("SET_WND DPI SET ERROR"));
}

// A settings window reading its language list from a file the test chose.
class LanguageFileWindow : public CSetWnd {
 public:
  explicit LanguageFileWindow(std::string path) : path_(std::move(path)) {}

 protected:
  std::string LanguageConfigPath() const override { return path_; }

 private:
  std::string path_;
};

TEST_F(CSetWndTest, MissingOrBrokenLanguageListLeavesTheComboEmpty) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"broken JSON", R"({"Language": [{"Language_text": "English")"},
      {"Language an object", R"({"Language": {"Language_text": "English"}})"},
      {"Language a string", R"({"Language": "English"})"},
      {"document an array", R"([{"Language_text": "English"}])"},
  };
  Reply(R"({"name": "Mouse", "version": "0102", "device_id": 2})");
  testsupport::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder / "Language.config").string();
    fs::remove(path);
    if (c.content) std::ofstream(path) << c.content;
    CSetWnd& window = Open({Mouse()}, true, std::make_unique<LanguageFileWindow>(path));
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(
        window.GetPaintManager().FindControl("Language_combox_info"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 0);
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(window.GetCheckResult(), CHECK_UP_TO_DATE);  // the rest works
    window_.reset();
  }
}

TEST_F(CSetWndTest, LanguagePickBeforeTheMainWindowIsKnownSendsNothing) {
  window_ = std::make_unique<CSetWnd>();
  ASSERT_NE(window_->Create(main_.hwnd(), "SetWnd", 0, 0, 0, 0, 630, 500), nullptr);
  window_->ShowWindow(true, false);
  ASSERT_TRUE(PumpUntil([&] { return window_->GetCheckResult() == CHECK_NO_INFO; }));
  auto* combo = dynamic_cast<DuiLib::CComboUI*>(
      window_->GetPaintManager().FindControl("Language_combox_info"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCurSel(), -1);  // no language index given: nothing selected
  combo->SelectItem(1, false, true);
  EXPECT_EQ(main_.Count(UWM_LANGUAGE_CHANGED_MSG), 0u);
}

TEST_F(CSetWndTest, IdleWorkersDoNoPass) {
  testsupport::FakeClockScope& clock = clock_.emplace();
  Reply(R"({"name": "Mouse", "version": "0102", "device_id": 2})");
  CSetWnd& window = Open({Mouse()});
  testsupport::TraceCapture trace;
  clock.Advance(10000);
  PumpUntil([] { return false; }, 50);
  EXPECT_FALSE(trace.Contains("等待下载"));
  EXPECT_FALSE(trace.Contains("下载成功"));
  EXPECT_EQ(window.GetRow(0)->GetState(), UPDATE_OK);
}

// A firmware row whose package is the test updater, offered and ticked.
class CSetWndInstallTest : public CSetWndTest {
 protected:
  void SetUp() override {
    CSetWndTest::SetUp();
    for (const char* name : {"updater-ran.txt", "updater-done", "release"}) fs::remove(Folder() + name);
    static const bool onBus =
        platform::ConnectMessageBus() && platform::ClaimBusName() == platform::BusNameClaim::kOwned;
    ASSERT_TRUE(onBus);
    platform::SetMainWindow(main_.hwnd());
    // The main window hands the updater's reports on, as CMainWnd does.
    main_.React([this](const platformtest::Received& m) -> LRESULT {
      if (m.msg == progress_ && window_ && IsWindow(window_->GetHWND()))
        ::PostMessageW(window_->GetHWND(), m.msg, m.wParam, m.lParam);
      return 0;
    });
    SetMessageBoxHook([this](HWND, const DuiLib::CDuiString*, const DuiLib::CDuiString& text, int,
                             bool, int) -> UINT {
      boxes_.push_back(text.str());
      return 1;
    });
    std::ifstream in(TQ580_TEST_UPDATER, std::ios::binary);
    platform::Sha256 hash;
    hash.Add(std::string(std::istreambuf_iterator<char>(in), {}));
    Json::Value file = Route("/updater");
    file["file"] = TQ580_TEST_UPDATER;
    server().Route(file);
    Reply(R"({"name": "x", "version": "0103", "device_id": 2, "path": ")" +
          server().Url("/updater") + R"(", "sha256": ")" + hash.HexDigest() + R"("})");
  }
  void TearDown() override {
    // An updater still running holds the test runner's output: release it and
    // see it end before leaving.
    if (fs::exists(Folder() + "updater-ran.txt")) {
      std::ofstream(Folder() + "release") << "";
      EXPECT_TRUE(PumpUntil([this] { return fs::exists(Folder() + "updater-done"); }));
    }
    main_.React(nullptr);
    SetMessageBoxHook({});
    platform::SetMainWindow(nullptr);
    CSetWndTest::TearDown();
  }
  static std::string Folder() {
    return std::string(std::getenv("XDG_CACHE_HOME")) + "/TQ580/UpdateData/";
  }
  std::string Note() {
    std::ifstream in(Folder() + "updater-ran.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Confirms the offered rows and steps the workers' waits until the row is at `state`.
  bool RunUntil(testsupport::FakeClockScope& clock, int row, int state) {
    return PumpUntil([&] {
      clock.Advance(500);
      return window_->GetRow(row) && window_->GetRow(row)->GetState() == state;
    });
  }

  const UINT progress_ = RegisterWindowMessageW(kUpdaterProgressName);
  std::vector<std::string> boxes_;
};

TEST_F(CSetWndInstallTest, VerifiedUpdaterReportsAndTheWindowClosesItself) {
  testsupport::FakeClockScope& clock = clock_.emplace();
  CSetWnd& window = Open({Mouse()});
  ASSERT_EQ(window.GetRow(0)->GetState(), UPDATE_NEED);
  // Each report as it reaches the main window, with the row as the report before left it.
  // Handed on at once: posted, a report could overtake the one before on a loaded machine.
  struct Seen {
    WPARAM code;
    LPARAM value;
    int state;
    std::string percent;
    bool open;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  main_.React([&](const platformtest::Received& m) -> LRESULT {
    if (m.msg != progress_ || !window_) return 0;
    CUpdateInfoListItemUI* row = window_->GetRow(0);
    seen.push_back({m.wParam, m.lParam, row->GetState(),
                    row->FindSubControl("update_progress_value")->GetText().str(),
                    static_cast<bool>(IsWindow(window_->GetHWND()))});
    if (IsWindow(window_->GetHWND()))
      ::SendMessageW(window_->GetHWND(), m.msg, m.wParam, m.lParam);
    return 0;
  });
  Click("update_OK_btn");
  ASSERT_TRUE(PumpUntil([&] {
    clock.Advance(500);
    return !IsWindow(window.GetHWND());
  }));
  // The window refused its own close while the row was in 6, and closed after code 1.
  EXPECT_EQ(seen, (std::vector<Seen>{{4, 42, UPDATE_ING, "0%", true},
                                     {4, 100, UPDATE_ING, "42%", true},
                                     {1, 0, UPDATE_ING, "100%", true}}));
  EXPECT_EQ(window.GetRow(0)->GetState(), UPDATE_OK);
  EXPECT_EQ(window.GetRow(0)->FindSubControl("OldRev")->GetText().str(), "V0103");
  EXPECT_EQ(window.GetFirmwareUpdaterState(), 0);
  EXPECT_EQ(Note(), "1 Mouse.exe\n");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(CSetWndInstallTest, SilentUpdaterFailsOnceAndIsNotStartedAgain) {
  testsupport::ScopedEnv silent("TQ580_TEST_UPDATER_SILENT", "1");
  testsupport::FakeClockScope& clock = clock_.emplace();
  CSetWnd& window = Open({Mouse()});
  Click("update_OK_btn");
  ASSERT_TRUE(RunUntil(clock, 0, UPDATE_FAIL));
  ASSERT_TRUE(PumpUntil([&] { return !boxes_.empty(); }));
  for (int i = 0; i < 20; ++i) {
    clock.Advance(1000);
    PumpUntil([] { return false; }, 10);
  }
  EXPECT_EQ(boxes_, std::vector<std::string>{"Update failed!"});
  EXPECT_EQ(window.GetFirmwareUpdaterState(), -1);
  EXPECT_EQ(Note(), "1 Mouse.exe\n");  // started once
  EXPECT_TRUE(IsWindow(window.GetHWND()));
}

TEST_F(CSetWndInstallTest, RowBeingInstalledHoldsLaterDownloadedRows) {
  testsupport::ScopedEnv hold("TQ580_TEST_UPDATER_HOLD", "1");
  testsupport::FakeClockScope& clock = clock_.emplace();
  DeviceVersionInfo keyboard = Mouse();
  keyboard.kind = 1;
  keyboard.displayName = "Keyboard";
  CSetWnd& window = Open({Mouse(), keyboard});
  Click("update_OK_btn");
  ASSERT_TRUE(RunUntil(clock, 0, UPDATE_ING));
  ASSERT_TRUE(RunUntil(clock, 1, DOWNLOAD_OK));
  for (int i = 0; i < 10; ++i) {
    clock.Advance(1000);
    PumpUntil([] { return false; }, 10);
  }
  EXPECT_EQ(window.GetRow(0)->GetState(), UPDATE_ING);
  EXPECT_EQ(window.GetRow(1)->GetState(), DOWNLOAD_OK);  // waits for the row before it
  window.SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window.GetHWND()));  // busy
  window.StopThreads();  // the updater runs on, never killed
  EXPECT_FALSE(fs::exists(Folder() + "updater-done"));
}

TEST_F(CSetWndInstallTest, ApplicationPackageIsShownAndReleasesTheWindow) {
  testsupport::TempFolder bin;
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\ntouch \"" << (bin / "opened").string() << "\"\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  testsupport::ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
  std::ifstream in(TQ580_TEST_UPDATER, std::ios::binary);
  platform::Sha256 hash;
  hash.Add(std::string(std::istreambuf_iterator<char>(in), {}));
  Reply(R"({"name": "x", "version": "105", "version_name": "1.0.5", "device_id": 1, "path": ")" +
        server().Url("/updater") + R"(", "sha256": ")" + hash.HexDigest() + R"("})");
  testsupport::FakeClockScope& clock = clock_.emplace();
  CSetWnd& window = Open({Application(104)});
  Click("update_OK_btn");
  ASSERT_TRUE(PumpUntil([&] {
    clock.Advance(500);
    return fs::exists(bin / "opened");
  }));
  ASSERT_TRUE(PumpUntil([&] { return !window.GetRow(0)->IsChecked(); }));
  EXPECT_EQ(window.GetRow(0)->GetState(), DOWNLOAD_OK);
  EXPECT_TRUE(window.GetRow(0)->FindSubControl("update_status_ok")->IsVisible());
  EXPECT_EQ(window.GetCheckResult(), CHECK_HAVE_UPDATE);  // no longer "Updating"
  window.SendMessage(WM_CLOSE, 0, 0);  // no longer busy
  EXPECT_FALSE(IsWindow(window.GetHWND()));
}

}  // namespace
