#pragma once

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <optional>

#include "app/CMainWnd.h"
#include "app/TrayIcon.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "messages/AppMessages.h"
#include "platform/desktop/Screen.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/settings/SettingsStore.h"
#include "storage/ShellServices.h"
#include "dui/control/CButtonUI.h"
#include "dui/core/CControlUI.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace apptest {

inline std::string SourceFolder() {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  return std::string(root ? root : ".") + "/";
}

// The program's own skin, as the program loads it.
inline void LoadProgramSkin() {
  DuiLib::CPaintManagerUI::SetResourcePath((SourceFolder() + "skin/").c_str());
  DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
  if (UWM_INSTANCE_ACTIVATE_MSG == 0) RegisterActivateMessage();
  if (UWM_SET_LIGHT_CONTROL_MSG == 0) RegisterGuidMessages();
}

// A tray host that records what the window asked of it.
struct FakeTrayState {
  int created = 0;
  int deleted = 0;
  bool available = true;
  UINT message = 0;
  UINT hostMessage = 0;
};

class FakeTray : public ITrayIcon {
 public:
  explicit FakeTray(FakeTrayState* state) : state_(state) {}
  bool CreateTrayIcon(HWND, UINT, const DuiLib::CDuiString&, UINT message,
                      UINT hostMessage) override {
    ++state_->created;
    state_->message = message;
    state_->hostMessage = hostMessage;
    return state_->available;
  }
  void DeleteTrayIcon() override { ++state_->deleted; }

 private:
  FakeTrayState* state_;
};

// The program's main window with its real page actions, and the seams where
// a test stands in for what is outside the program.
class SeamedMainWnd : public CMainWnd {
 public:
  std::function<void(ThreadParam*)> discovery;
  std::atomic<int> settingsOpened{0};
  std::atomic<bool> settingsProgramFound{true};

  SeamedMainWnd() {
    // Seam: the desktop's keyboard or mouse settings program, counted instead of launched.
    m_openSystemSettings = [this](platform::SystemSettingsKind) {
      ++settingsOpened;
      return settingsProgramFound.load();
    };
  }
  // Seam: the machine's HID devices; none are discovered unless the test gives a discovery.
  void DeviceScanThreadProc(ThreadParam* param) override {
    if (discovery)
      discovery(param);
    else
      param->stopEvent->Wait();
  }
  DuiLib::CMenuWnd* TrayMenu() const { return m_pTrayMenu; }
  DuiLib::CMenuWnd* ActionMenu() const { return m_pActionMenu; }
  // Seam: the installed data folder (languages, templates), when the test brings its own.
  std::string GetDefaultDataFolder() const override {
    return defaultDataFolder.empty() ? CMainWnd::GetDefaultDataFolder() : defaultDataFolder;
  }
  std::string defaultDataFolder;  // empty: beside the executable
  // Seam: the device-bar items the version rows read, as the test sets them.
  std::vector<DeviceVersionSource> versionSources;
  std::vector<DeviceVersionSource> GetDeviceVersionSources() override { return versionSources; }
  // Seam: the selected mouse's DPI stages, where a colour-picker test has no mouse behind them.
  std::function<std::unique_ptr<IDpiStagePage>()> dpiStagePage;
  std::unique_ptr<IDpiStagePage> GetSelectedDpiStagePage() override {
    return dpiStagePage ? dpiStagePage() : nullptr;
  }
  HWND SettingsHandle() const { return m_hSettingsWnd; }
  HWND AboutHandle() const { return m_hAboutWnd; }
  HWND ColorHandle() const { return m_hColorWnd; }
  HWND MusicHandle() const { return m_hMusicWnd; }
};

// The main window on the offscreen platform, with a fake tray and screen.
class MainWindowFixture : public testing::Test {
 protected:
  void SetUp() override {
    LoadProgramSkin();
    previousTray_ = SetTrayIconFactory([this] { return std::make_unique<FakeTray>(&tray); });
    previousScreen_ = platform::SetScreenGeometrySource([this] { return screen; });
    // The windows start in the language a user chose before (Chinese, whose
    // texts the tests read), kept in a store of the test's own.
    settingsFolder_.WriteFile("settings.json",
                              "{ \"SOFTWARE\\\\TQ580\" : { \"LANGUAGE\" : 2052 } }\n");
    settings_.emplace(settingsFolder_ / "settings.json");
    previousStore_ = ShellSettingsStore();
    SetShellSettingsStore(&*settings_);
  }

  void TearDown() override {
    Destroy();
    SetTrayIconFactory(previousTray_);
    platform::SetScreenGeometrySource(previousScreen_);
    SetShellSettingsStore(previousStore_);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
  }

  void Create(bool fakeClock = true) {
    if (fakeClock) clock.emplace();
    window = makeWindow ? makeWindow() : std::make_unique<SeamedMainWnd>();
    if (beforeCreate) beforeCreate(*window);
    hwnd = window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572);
    ASSERT_NE(hwnd, nullptr);
    platform::ProcessPendingMessages();  // "windowinit"
  }

  void Destroy() {
    if (!window) return;
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
    window.reset();
    // The window posted the quit message; a loop takes it, so no later loop ends at once.
    platform::MessageLoop();
    clock.reset();
  }

  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessage(hwnd, msg, wParam, lParam);
  }

  // A click notification from a control of that name.
  void Click(const char* name) {
    DuiLib::CButtonUI button;
    button.SetName(name);
    DuiLib::TNotifyUI msg;
    msg.sType = DuiLib::DUI_MSGTYPE_CLICK;
    msg.pSender = &button;
    window->Notify(msg);
  }

  DuiLib::CControlUI* Find(const char* name) { return window->GetPaintManager().FindControl(name); }
  bool Shown() { return window->IsWindowVisible(); }

  testsupport::TraceCapture trace;
  std::optional<testsupport::FakeClockScope> clock;
  FakeTrayState tray;
  platform::ScreenGeometry screen{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
  std::function<void(SeamedMainWnd&)> beforeCreate;
  std::function<std::unique_ptr<SeamedMainWnd>()> makeWindow;  // empty: a SeamedMainWnd
  std::unique_ptr<SeamedMainWnd> window;
  HWND hwnd = nullptr;

 private:
  TrayIconFactory previousTray_;
  platform::ScreenGeometrySource previousScreen_;
  testsupport::TempFolder settingsFolder_;
  std::optional<platform::SettingsStore> settings_;
  platform::SettingsStore* previousStore_ = nullptr;
};

}  // namespace apptest
