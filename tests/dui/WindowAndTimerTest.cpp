#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dui/control/CButtonUI.h"
#include "dui/window/CMenuWnd.h"
#include "dui/window/WindowImplBase.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/Window.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/support/FakeClockScope.h"

namespace {

using namespace DuiLib;
using duitest::Notification;

// A skin window that records what reaches it.
class TestWindow : public WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return "TestWindow"; }
  CDuiString GetSkinFile() override { return "window.xml"; }
  void InitWindow() override {
    initSeenBeforeWindowInit = Of("windowinit").empty();
    ++inits;
  }
  void Notify(TNotifyUI& msg) override {
    notifications.push_back({msg.sType.str(), msg.pSender ? msg.pSender->GetName().str() : ""});
    WindowImplBase::Notify(msg);
  }
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled) override {
    if (uMsg == WM_TIMER) windowTimers.push_back(static_cast<UINT>(wParam));
    if (uMsg == WM_MENUCLICK) {
      auto* record = reinterpret_cast<MenuCmd*>(wParam);
      menuCommands.push_back(*record);
      lastRecord = record;
      CPaintManagerUI::DeletePtr(record);
      bHandled = true;
    }
    bHandled = false;
    return 0;
  }
  void OnFinalMessage(HWND) override { finished = true; }
  std::vector<Notification> Of(const std::string& type) const {
    std::vector<Notification> out;
    for (const auto& n : notifications)
      if (n.type == type) out.push_back(n);
    return out;
  }
  CControlUI* Find(const char* name) { return m_pm.FindControl(name); }

  int inits = 0;
  bool initSeenBeforeWindowInit = false;
  bool finished = false;
  std::vector<Notification> notifications;
  std::vector<UINT> windowTimers;
  std::vector<MenuCmd> menuCommands;
  MenuCmd* lastRecord = nullptr;
};

class WindowAndTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
    ASSERT_NE(window.Create(nullptr, "test"), nullptr);
  }
  size_t TimerCount(UINT id) const {
    size_t n = 0;
    for (const auto& note : window.notifications)
      n += note.type == "timer" && note.sender == "ticker";
    (void)id;
    return n;
  }

  testsupport::FakeClockScope clock;
  TestWindow window;
};

TEST_F(WindowAndTimerTest, WindowInitComesOnceAfterInitWindowShownOrNot) {
  EXPECT_EQ(window.inits, 1);
  EXPECT_TRUE(window.initSeenBeforeWindowInit);
  EXPECT_TRUE(window.Of("windowinit").empty());  // queued, not sent
  platform::ProcessPendingMessages();
  platform::ProcessPendingMessages();
  EXPECT_EQ(window.Of("windowinit"), (std::vector<Notification>{{"windowinit", "root"}}));
  EXPECT_EQ(window.Of("windowsize").front(), (Notification{"windowsize", "root"}));
  EXPECT_FALSE(window.IsWindowVisible());
  EXPECT_EQ(window.GetPaintManager().GetClientSize().cx, 300);
}

TEST_F(WindowAndTimerTest, TitleButtonsSendSystemCommandsAndCloseButtonClosesNothing) {
  auto* host = dynamic_cast<CHeadlessWindowHost*>(window.GetHost());
  ASSERT_NE(host, nullptr);
  window.ShowWindow(true);
  CPaintManagerUI& pm = window.GetPaintManager();
  pm.InjectClick(window.Find("minbtn"));
  EXPECT_TRUE(host->IsMinimized());
  pm.InjectClick(window.Find("maxbtn"));
  EXPECT_TRUE(host->IsMaximized());
  pm.InjectClick(window.Find("restorebtn"));
  EXPECT_FALSE(host->IsMaximized() || host->IsMinimized());
  pm.InjectClick(window.Find("closebtn"));
  platform::ProcessPendingMessages();
  EXPECT_TRUE(window.IsWindowVisible());
  EXPECT_FALSE(window.finished);
}

TEST_F(WindowAndTimerTest, HidingOrClosingTheWindowEndsFocus) {
  CPaintManagerUI& pm = window.GetPaintManager();
  window.ShowWindow(true);
  pm.InjectClick(window.Find("edit"));
  window.ShowWindow(false);
  EXPECT_EQ(window.Of("killfocus"), (std::vector<Notification>{{"killfocus", "edit"}}));

  window.ShowWindow(true);
  pm.InjectClick(window.Find("edit"));
  window.Close(7);
  const UINT result = window.ShowModal();
  EXPECT_EQ(result, 7u);
  EXPECT_TRUE(window.finished);
  EXPECT_EQ(window.Of("killfocus").size(), 2u);
}

TEST_F(WindowAndTimerTest, ControlTimersArePeriodicRestartableAndApartFromWindowTimers) {
  CPaintManagerUI& pm = window.GetPaintManager();
  CControlUI* ticker = window.Find("ticker");  // hidden: its timers still fire
  ASSERT_FALSE(ticker->IsVisible());
  ASSERT_TRUE(pm.SetTimer(ticker, 100, 200));
  ASSERT_TRUE(window.SetTimer(100, 300));
  clock.Advance(199);
  EXPECT_EQ(TimerCount(100), 0u);
  clock.Advance(1);
  EXPECT_EQ(TimerCount(100), 1u);
  clock.Advance(400);
  EXPECT_EQ(TimerCount(100), 3u);
  EXPECT_EQ(window.windowTimers, (std::vector<UINT>{100, 100}));

  // Setting the same id again restarts its period.
  clock.Advance(150);
  pm.SetTimer(ticker, 100, 200);
  clock.Advance(150);
  EXPECT_EQ(TimerCount(100), 3u);
  clock.Advance(50);
  EXPECT_EQ(TimerCount(100), 4u);

  // Killing the control timer leaves the window timer of the same id.
  EXPECT_TRUE(pm.KillTimer(ticker, 100));
  EXPECT_FALSE(pm.KillTimer(ticker, 100));
  const size_t windowTicks = window.windowTimers.size();
  clock.Advance(600);
  EXPECT_EQ(TimerCount(100), 4u);
  EXPECT_EQ(window.windowTimers.size(), windowTicks + 2);
}

TEST_F(WindowAndTimerTest, ControlTimersDieWithTheirControl) {
  CPaintManagerUI& pm = window.GetPaintManager();
  CControlUI* ticker = window.Find("ticker");
  pm.SetTimer(ticker, 1, 100);
  auto* root = static_cast<CContainerUI*>(window.Find("root")->GetInterface("Container"));
  ASSERT_TRUE(root->Remove(ticker));
  EXPECT_FALSE(pm.HasTimer(ticker, 1));
  clock.Advance(500);
  EXPECT_EQ(TimerCount(1), 0u);
}

// Workers (a device's notification reader) arm and kill control timers; the
// calls are carried to the UI thread, which owns the timer list.
TEST_F(WindowAndTimerTest, TimersArmedFromWorkersRunOnTheUiThread) {
  CPaintManagerUI& pm = window.GetPaintManager();
  CControlUI* ticker = window.Find("ticker");
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&pm, ticker, w] {
      for (int i = 0; i < 50; ++i) {
        pm.SetTimer(ticker, 1002, 100);
        if (i % 2) pm.KillTimer(ticker, 2000 + w);
      }
    });
  }
  // The UI thread keeps working meanwhile.
  for (int i = 0; i < 20; ++i) {
    pm.SetTimer(ticker, 9, 1000);
    platform::ProcessPendingMessages();
  }
  for (auto& worker : workers) worker.join();
  platform::ProcessPendingMessages();
  EXPECT_TRUE(pm.HasTimer(ticker, 1002));
  clock.Advance(100);
  EXPECT_EQ(TimerCount(1002), 1u);
}

TEST_F(WindowAndTimerTest, MenuCommandsReachTheOwnerAsRecordsFreedOnce) {
  std::map<CDuiString, bool> checks{{"sync", true}};
  CMenuWnd* menu =
      CMenuWnd::CreateMenu(nullptr, "menu.xml", {10, 10}, &window.GetPaintManager(), &checks);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetAlignment(), static_cast<DWORD>(eMenuAlignment_Left | eMenuAlignment_Top));
  CPaintManagerUI& menuPm = menu->GetPaintManager();
  menuPm.InjectClick(menuPm.FindControl("sync"));
  platform::ProcessPendingMessages();
  EXPECT_FALSE(CMenuWnd::IsMenuOpen(menu));
  ASSERT_EQ(window.menuCommands.size(), 1u);
  EXPECT_EQ(window.menuCommands[0].szName, "sync");
  EXPECT_EQ(window.menuCommands[0].bChecked, 0);  // was checked, the click cleared it
  EXPECT_FALSE(checks["sync"]);
  EXPECT_FALSE(CMenuWnd::FreeCommand(window.lastRecord));  // freed once only

  // Texts of any length, and every open menu closes on a choice.
  CMenuWnd* other = CMenuWnd::CreateMenu(nullptr, "menu.xml", {0, 0}, &window.GetPaintManager());
  menu = CMenuWnd::CreateMenu(nullptr, "menu.xml", {5, 5}, &window.GetPaintManager());
  menu->GetPaintManager().InjectClick(menu->GetPaintManager().FindControl("exit"));
  platform::ProcessPendingMessages();
  EXPECT_FALSE(CMenuWnd::IsMenuOpen(other));
  ASSERT_EQ(window.menuCommands.size(), 2u);
  EXPECT_GT(window.menuCommands[1].szText.GetLength(), 256);
}

TEST_F(WindowAndTimerTest, MenuRecordsForAWindowThatIsGoneAreFreed) {
  TestWindow owner;
  ASSERT_NE(owner.Create(nullptr, "owner"), nullptr);
  CMenuWnd* menu = CMenuWnd::CreateMenu(nullptr, "menu.xml", {0, 0}, &owner.GetPaintManager());
  menu->GetPaintManager().InjectClick(menu->GetPaintManager().FindControl("about_menu"));
  DestroyWindow(owner.GetHWND());  // before the record is delivered
  platform::ProcessPendingMessages();
  EXPECT_TRUE(owner.menuCommands.empty());
  EXPECT_TRUE(owner.finished);
  // The leak checker of the sanitizer build shows the record was freed.
}

class NotifyDeliveryTest : public testing::Test {
 protected:
  duitest::BuiltTree tree{"controls.xml"};
};

TEST_F(NotifyDeliveryTest, HandlerMayDeleteItsSender) {
  auto* parent = static_cast<CContainerUI*>(tree.Find("options")->GetInterface("Container"));
  tree.recorder.hook = [&](TNotifyUI& msg) {
    if (msg.sType == "click") {
      EXPECT_TRUE(parent->Remove(msg.pSender));
      EXPECT_EQ(msg.pSender->GetName(), "btn");  // still whole until delivery ends
    }
  };
  tree.Click("btn");
  EXPECT_EQ(tree.Find("btn"), nullptr);
  EXPECT_EQ(tree.recorder.Of({"click"}).size(), 1u);
}

TEST_F(NotifyDeliveryTest, ReentrantAndQueuedNotifications) {
  CControlUI* btn = tree.Find("btn");
  tree.recorder.hook = [&](TNotifyUI& msg) {
    if (msg.sType == "click") tree.manager.SendNotify(msg.pSender, "click_select_end");
  };
  tree.Click("btn");
  EXPECT_EQ(tree.recorder.Of({"click", "click_select_end"}),
            (std::vector<Notification>{{"click", "btn"}, {"click_select_end", "btn"}}));

  // Queued: delivered later, and dropped when the sender is gone by then.
  tree.recorder.got.clear();
  tree.recorder.hook = nullptr;
  tree.manager.SendNotify(btn, "dbclick", 1, 2, true);
  CControlUI* label = tree.Find("label");
  tree.manager.SendNotify(label, "dbclick", 3, 4, true);
  EXPECT_TRUE(tree.recorder.got.empty());
  auto* parent = static_cast<CContainerUI*>(tree.Find("options")->GetInterface("Container"));
  parent->Remove(label);
  platform::ProcessPendingMessages();
  EXPECT_EQ(tree.recorder.got, (std::vector<Notification>{{"dbclick", "btn", 1, 2}}));
}

}  // namespace
