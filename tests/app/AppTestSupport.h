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
#include "dui/control/CButtonUI.h"
#include "dui/core/CControlUI.h"
#include "tests/support/FakeClockScope.h"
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

// The main window with its page actions recorded instead of run, and two
// seams where a test stands in for what is outside it: the machine's HID
// devices (the discovery thread) and the device-bar items of the version rows.
class RecordingMainWnd : public CMainWnd {
 public:
  std::vector<std::string> actions;
  std::function<void(ThreadParam*)> discovery;
  std::atomic<int> settingsOpened{0};

  RecordingMainWnd() {
    m_openSystemSettings = [this](platform::SystemSettingsKind) {
      ++settingsOpened;
      return true;
    };
  }
  // Seam: no discovery of the machine's devices unless the test gives one.
  void DeviceScanThreadProc(ThreadParam* param) override {
    if (discovery)
      discovery(param);
    else
      param->stopEvent->Wait();
  }
  void OnKeyButtonClick(int n) override { actions.push_back("key " + std::to_string(n)); }
  void ApplyKeySetting() override { actions.push_back("ApplyKeySetting"); }
  void OnGameEvent(UINT, WPARAM, LPARAM) override { actions.push_back("game"); }
  // Sees each hook message's handler call with its parameters (the record
  // is readable only during the call).
  std::function<void(const char*, WPARAM, LPARAM)> onHook;
  void RecordHook(const char* name, WPARAM w, LPARAM l) {
    actions.push_back(std::string(name) + " " + std::to_string(w) + "," + std::to_string(l));
    if (onHook) onHook(name, w, l);
  }
  void OnMacroStopRecordClicked() override { actions.push_back("MacroStopRecord"); }
  void SetDeviceSwitchingEnabled(int a, int b) override {
    actions.push_back("SwitchingEnabled " + std::to_string(a) + "," + std::to_string(b));
  }
  void OnHookSingleKey(WPARAM w, LPARAM l) override { RecordHook("SingleKey", w, l); }
  void OnHookKbMacro(WPARAM w, LPARAM l) override { RecordHook("KbMacro", w, l); }
  void OnHookKbMacroPrevious(WPARAM w, LPARAM l) override { RecordHook("KbMacroPrevious", w, l); }
  void OnHookKbMacroLater(WPARAM w, LPARAM l) override { RecordHook("KbMacroLater", w, l); }
  void OnHookKbMacroSingle(WPARAM w, LPARAM l) override { RecordHook("KbMacroSingle", w, l); }
  void OnHookMsMacro(WPARAM w, LPARAM l) override { RecordHook("MsMacro", w, l); }
  void OnHookMsMacroPrevious(WPARAM w, LPARAM l) override { RecordHook("MsMacroPrevious", w, l); }
  void OnHookMsMacroLater(WPARAM w, LPARAM l) override { RecordHook("MsMacroLater", w, l); }
  void OnHookMsMacroSingle(WPARAM w, LPARAM l) override { RecordHook("MsMacroSingle", w, l); }
  void ApplySelectedProfile() override { actions.push_back("ApplySelectedProfile"); }
  void OnAudioSpectrum() override { actions.push_back("spectrum"); }
  void OnHostColorData() override { actions.push_back("bands"); }
  void OnMenuCommand(const DuiLib::CDuiString& name, const DuiLib::CDuiString&,
                     const DuiLib::CDuiString&) override {
    actions.push_back("menu " + name.str());
  }
  void ApplyLanguage(int n) override {
    actions.push_back("ApplyLanguage " + std::to_string(n));
    if (applyLanguages) CMainWnd::ApplyLanguage(n);
  }
  bool applyLanguages = false;  // also apply, not only record
  void RebuildProfileNames(int from, int to) override {
    actions.push_back("RebuildProfileNames " + std::to_string(from) + "," + std::to_string(to));
  }
  DuiLib::CMenuWnd* TrayMenu() const { return m_pTrayMenu; }
  DuiLib::CMenuWnd* ActionMenu() const { return m_pActionMenu; }
  std::string GetDefaultDataFolder() const override {
    return defaultDataFolder.empty() ? CMainWnd::GetDefaultDataFolder() : defaultDataFolder;
  }
  std::string defaultDataFolder;  // empty: beside the executable
  // Seam: the device-bar items the version rows read, as the test sets them.
  std::vector<DeviceVersionSource> versionSources;
  std::vector<DeviceVersionSource> GetDeviceVersionSources() override { return versionSources; }
  std::function<std::unique_ptr<IDpiStagePage>()> dpiStagePage;
  std::unique_ptr<IDpiStagePage> GetSelectedDpiStagePage() override {
    return dpiStagePage ? dpiStagePage() : nullptr;
  }
  HWND SettingsHandle() const { return m_hSettingsWnd; }
  HWND AboutHandle() const { return m_hAboutWnd; }
  HWND ColorHandle() const { return m_hColorWnd; }
  HWND MusicHandle() const { return m_hMusicWnd; }
};

// A recording main window on the offscreen platform, with a fake tray and screen.
class MainWindowFixture : public testing::Test {
 protected:
  void SetUp() override {
    LoadProgramSkin();
    previousTray_ = SetTrayIconFactory([this] { return std::make_unique<FakeTray>(&tray); });
    previousScreen_ = platform::SetScreenGeometrySource([this] { return screen; });
  }

  void TearDown() override {
    Destroy();
    SetTrayIconFactory(previousTray_);
    platform::SetScreenGeometrySource(previousScreen_);
  }

  void Create(bool fakeClock = true) {
    if (fakeClock) clock.emplace();
    window = makeWindow ? makeWindow() : std::make_unique<RecordingMainWnd>();
    if (beforeCreate) beforeCreate(*window);
    hwnd = window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572);
    ASSERT_NE(hwnd, nullptr);
    platform::ProcessPendingMessages();  // "windowinit"
    window->actions.clear();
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
  std::function<void(RecordingMainWnd&)> beforeCreate;
  std::function<std::unique_ptr<RecordingMainWnd>()> makeWindow;  // empty: a RecordingMainWnd
  std::unique_ptr<RecordingMainWnd> window;
  HWND hwnd = nullptr;

 private:
  TrayIconFactory previousTray_;
  platform::ScreenGeometrySource previousScreen_;
};

}  // namespace apptest
