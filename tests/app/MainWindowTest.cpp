#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <thread>

#include "AppTestSupport.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "dui/control/CButtonUI.h"
#include "dui/core/CControlUI.h"
#include "dui/window/CMenuWnd.h"
#include "dui/window/CQtWindowHost.h"

#include <QTimer>
#include <QWindow>
#include "platform/message/MessageQueue.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TraceCapture.h"

using namespace apptest;
using namespace DuiLib;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class MainWindowTest : public MainWindowFixture {
 protected:
  // Whether `open` brought the About window up; it is closed again from
  // inside its modal loop.
  bool OpensAbout(const std::function<void()>& open) {
    HWND seen = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (HWND about = window->AboutHandle(); about != nullptr && seen == nullptr) {
        seen = about;
        ::PostMessage(about, WM_CLOSE, 0, 0);
      }
    });
    poll.start(0);
    open();
    return seen != nullptr && window->AboutHandle() == nullptr;
  }
};

TEST_F(MainWindowTest, StartsHiddenWithItsTrayIconAndShowsOnActivation) {
  Create();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(tray.created, 1);
  EXPECT_EQ(tray.message, UWM_TRAY_NOTIFY_MSG);
  EXPECT_EQ(platform::GetMainWindow(), hwnd);
  EXPECT_EQ(window->DeviceEntries().size(), SupportedInterfaceTable().size());
  EXPECT_EQ(CMainWnd::ScreenWidth(), 1920);

  clock->Advance(100);  // timer 1011 places the window without showing it
  EXPECT_FALSE(Shown());
  EXPECT_EQ(window->GetDPI(), 144);

  Send(UWM_INSTANCE_ACTIVATE_MSG, 0, 1);
  EXPECT_TRUE(Shown());
  ASSERT_NE(Find("No_device_Link"), nullptr);
  EXPECT_TRUE(Find("No_device_Link")->IsVisible());
  EXPECT_TRUE(trace.Contains("软件标示 " + std::to_string(UWM_INSTANCE_ACTIVATE_MSG) + "，0d1d"));
}

TEST_F(MainWindowTest, FirstDiscoveryPassActivatesTheWindowOnce) {
  Create();
  Destroy();  // not the seamed window: the program's own discovery thread
  clock.emplace();
  auto plain = std::make_unique<CMainWnd>();
  hwnd = plain->Create(nullptr, "TQ580", 0, 0, 0, 0, 800, 572);
  ASSERT_NE(hwnd, nullptr);
  platform::ProcessPendingMessages();
  // The thread posts after its first pass; wait for the window to come up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!plain->IsWindowVisible() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    platform::ProcessPendingMessages();
  }
  EXPECT_TRUE(plain->IsWindowVisible());
  ::DestroyWindow(hwnd);
  plain.reset();
  platform::MessageLoop();
}

TEST_F(MainWindowTest, PlacementChoosesDpiByMonitorAndNeverChangesVisibility) {
  Create();
  struct Row {
    const char* name;
    int width, height;
    int dpi;
  };
  const Row rows[] = {
      {"full HD", 1920, 1080, 144},
      {"exactly 960 high", 1600, 960, 96},
      {"just above both limits", 1501, 961, 144},
      {"exactly 1500 wide", 1500, 1200, 96},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen = {{0, 0, row.width, row.height}, {0, 0, row.width, row.height}};
    window->ApplyWindowPlacement();
    EXPECT_EQ(window->GetDPI(), row.dpi);
    EXPECT_EQ(window->GetPaintManager().GetDPIObj()->GetDPI(), row.dpi);
    const SIZE size = window->GetHost()->GetClientSize();
    EXPECT_EQ(size.cx, 1000);
    EXPECT_EQ(size.cy, 640);
    if (auto* qt = CQtWindowHost::FromHWND(hwnd)) {
      EXPECT_EQ(qt->GetQWindow()->width(), 1000 * row.dpi / 96);
      EXPECT_EQ(qt->GetQWindow()->height(), 640 * row.dpi / 96);
    }
    EXPECT_FALSE(Shown()) << "a hidden window stays hidden";
  }

  window->ShowWindow(true);
  window->ApplyWindowPlacement();
  EXPECT_TRUE(Shown());

  window->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Send(WM_DISPLAYCHANGE);
  EXPECT_FALSE(window->GetHost()->IsMinimized()) << "minimised ends restored";
  EXPECT_FALSE(Shown()) << "and hidden";
}

TEST_F(MainWindowTest, TheCloseButtonOnlyHidesAndTimerNotificationsAreNotTraced) {
  Create();
  Send(UWM_INSTANCE_ACTIVATE_MSG, 0, 0);
  ASSERT_TRUE(Shown());
  Click("windowdeviceset_2");

  Click("CLOSEBTN");
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(IsWindow(hwnd)) << "the close button only hides";

  trace.Clear();
  DuiLib::TNotifyUI timer;
  timer.sType = "TIMER";
  timer.pSender = Find("root");
  window->Notify(timer);
  EXPECT_THAT(trace.records(), IsEmpty());

  Destroy();  // joins the settings launcher
  EXPECT_EQ(window, nullptr);
}

TEST_F(MainWindowTest, SettingsButtonsOpenTheDesktopSettingsOnAThread) {
  Create();
  Click("windowdeviceset_0");
  Click("windowdeviceset_1");
  Click("windowdeviceset_2");
  SeamedMainWnd* w = window.get();
  ::DestroyWindow(hwnd);  // joins the launcher
  EXPECT_EQ(w->settingsOpened.load(), 2);
}

// A desktop without the settings program: the thread that looked for it has
// the window tell the user, owned by the window and in its language.
TEST_F(MainWindowTest, SettingsProgramNotFoundIsToldInABox) {
  struct Case {
    const char* name;
    bool found;
    const char* click;
    const char* box;  // nullptr: none
  };
  const Case cases[] = {
      {"keyboard", false, "windowdeviceset_0", "message_text_no_keyboard_settings"},
      {"mouse", false, "windowdeviceset_1", "message_text_no_mouse_settings"},
      {"found", true, "windowdeviceset_0", nullptr},
  };
  struct Box {
    std::string text;
    bool isId;
    HWND owner;
  };
  std::vector<Box> boxes;
  SetMessageBoxHook([&](HWND owner, const CDuiString*, const CDuiString& text, int, bool isId, int) {
    boxes.push_back({text.str(), isId, owner});
    return UINT{1};
  });
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    window->settingsProgramFound = c.found;
    Click(c.click);
    Click("windowdeviceset_2");  // joins the launcher of the click before; opens nothing
    platform::ProcessPendingMessages();
    if (c.box == nullptr) {
      EXPECT_THAT(boxes, IsEmpty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
    EXPECT_TRUE(boxes[0].isId);
    EXPECT_EQ(boxes[0].owner, hwnd);
  }
  SetMessageBoxHook(nullptr);
}

// Without a tray the window stays reachable: the close button minimises, and
// the tray menu's items open from the title bar's logo.
TEST_F(MainWindowTest, WithoutTrayHostCloseButtonMinimisesAndTheLogoOpensTheTrayMenu) {
  tray.available = false;
  Create();
  Send(UWM_INSTANCE_ACTIVATE_MSG, 0, 0);
  Click("closebtn");
  EXPECT_TRUE(window->GetHost()->IsMinimized());
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(trace.Contains("tray: no tray host"));
  // Minimised before the start's placement, then a display change: both
  // place the window and leave it minimised, never hidden.
  clock->Advance(100);
  Send(WM_DISPLAYCHANGE);
  EXPECT_TRUE(window->GetHost()->IsMinimized());
  EXPECT_TRUE(Shown()) << "a window hidden without a tray could not be reached";

  window->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  Click("title_logo");
  DuiLib::CMenuWnd* menu = window->TrayMenu();
  ASSERT_NE(menu, nullptr);
  for (const char* item : {"setwnd_menu", "about_menu", "exit"})
    EXPECT_NE(menu->GetPaintManager().FindControl(item), nullptr) << item;
  EXPECT_TRUE(OpensAbout([&] {
    menu->GetPaintManager().InjectClick(menu->GetPaintManager().FindControl("about_menu"));
    platform::ProcessPendingMessages();
  }));

  Click("title_logo");
  menu = window->TrayMenu();
  ASSERT_NE(menu, nullptr);
  menu->GetPaintManager().InjectClick(menu->GetPaintManager().FindControl("exit"));
  platform::ProcessPendingMessages();
  EXPECT_FALSE(IsWindow(hwnd));
}

// The tray's coming and going, as the tray icon reports it: the close button
// follows it, and a window hidden to a tray that went comes back minimised.
TEST_F(MainWindowTest, TrayThatAppearsAndGoesLaterDecidesWhatTheCloseButtonDoes) {
  tray.available = false;
  Create();
  EXPECT_EQ(tray.hostMessage, UWM_TRAY_HOST_MSG);
  Send(UWM_INSTANCE_ACTIVATE_MSG, 0, 0);

  EXPECT_EQ(Find("closebtn")->GetToolTip(), "min_btn_tip_text") << "no tray: it minimises";
  Send(UWM_TRAY_HOST_MSG, 1, 0);
  EXPECT_TRUE(window->HasTrayIcon());
  EXPECT_EQ(Find("closebtn")->GetToolTip(), "close_btn_tip_text");
  Click("closebtn");
  EXPECT_FALSE(Shown()) << "with a tray the close button hides the window";

  Send(UWM_TRAY_HOST_MSG, 0, 0);
  EXPECT_FALSE(window->HasTrayIcon());
  EXPECT_TRUE(Shown()) << "a hidden window must come back when the tray goes";
  EXPECT_EQ(Find("closebtn")->GetToolTip(), "min_btn_tip_text");
  EXPECT_TRUE(window->GetHost()->IsMinimized());

  window->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  Send(UWM_TRAY_HOST_MSG, 0, 0);  // no change: the window stays as it is
  EXPECT_FALSE(window->GetHost()->IsMinimized());
  Click("closebtn");
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(window->GetHost()->IsMinimized());
}

TEST_F(MainWindowTest, ControlLightingFromOtherProgramsAndTheButton) {
  Create();
  CControlUI* status = Find("control_light_status");
  ASSERT_NE(status, nullptr);
  struct Row {
    WPARAM wParam;
    LPARAM lParam;
    int flag;
    const char* text;
  };
  const Row rows[] = {
      {1, 0, 0, "不控制灯光"},
      {1, 2, 0, "不控制灯光"},  // unknown value: kept
      {0, 1, 0, "不控制灯光"},  // wParam other than 1: ignored
      {1, 1, 1, "控制灯光"},
  };
  for (const Row& row : rows) {
    Send(UWM_SET_LIGHT_CONTROL_MSG, row.wParam, row.lParam);
    EXPECT_EQ(window->GetControlLightFlag(), row.flag);
    EXPECT_EQ(status->GetText().str(), row.text);
  }
  Click("control_light_status");
  EXPECT_EQ(window->GetControlLightFlag(), 0);
  EXPECT_EQ(status->GetText().str(), "不控制灯光");
}

// While suspended only the device and tray-host messages are handled: the
// input hook's, the tray icon's and other programs' messages are dropped.
TEST_F(MainWindowTest, HubOrderWithTheGateClosed) {
  Create();
  Send(WM_POWERBROADCAST, PBT_APMSUSPEND);
  EXPECT_FALSE(window->IsMessageGateOpen());

  // Before the gate: still handled.
  Send(UWM_SET_LIGHT_CONTROL_MSG, 1, 0);
  EXPECT_EQ(window->GetControlLightFlag(), 0);
  Send(UWM_INSTANCE_ACTIVATE_MSG, 0, 1);
  EXPECT_TRUE(Shown());

  // After the gate: dropped, except the device messages.
  const uint32_t bands = 0xAABBCCDD;
  COPYDATASTRUCT copy{COPYDATA_MUSIC_BANDS, sizeof bands, const_cast<uint32_t*>(&bands)};
  const auto gated = [&] {
    Send(WM_HOOK_KEY_MSMACRO_MSG, WM_LBUTTONDOWN, 0);
    Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  };
  gated();
  Send(UWM_DEVICE_ARRIVED_MSG, 3);
  Send(UWM_DEVICE_REMOVED_MSG, 4);
  Send(UWM_LINK_SWITCHED_MSG, 1, 0);
  Send(UWM_TRAY_NOTIFY_MSG, 0, WM_LBUTTONUP);
  EXPECT_TRUE(Shown()) << "the tray click was dropped";
  EXPECT_EQ(window->Music().BandLength(), 0u);
  EXPECT_FALSE(trace.Contains("WM_HOOK_KEY_MSMACRO"));
  // The device messages reached the device list, each handler tracing its
  // line: the keyboard's arrival, the mouse's removal, the dropped link.
  EXPECT_TRUE(trace.Contains("添加一个键盘设备"));
  EXPECT_TRUE(trace.Contains("删除一个鼠标设备"));
  EXPECT_TRUE(trace.Contains("2.4gcesvdfherhue"));

  Send(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
  gated();
  EXPECT_EQ(window->Music().BandLength(), sizeof bands);
  EXPECT_TRUE(trace.Contains("WM_HOOK_KEY_MSMACRO"));
}

TEST_F(MainWindowTest, CopyDataIsCutToItsBufferAndLeavesNoStaleTail) {
  Create();
  std::vector<uint8_t> big(3000, 0x11);
  COPYDATASTRUCT spectrum{COPYDATA_SPECTRUM, static_cast<DWORD>(big.size()), big.data()};
  Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&spectrum));
  EXPECT_EQ(window->Music().SpectrumLength(), 2000u);
  EXPECT_EQ(window->Music().SpectrumBuffer()[1999], 0x11);

  std::vector<uint8_t> small(10, 0x22);
  spectrum.cbData = 10;
  spectrum.lpData = small.data();
  Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&spectrum));
  EXPECT_EQ(window->Music().SpectrumLength(), 10u);
  EXPECT_EQ(window->Music().SpectrumBuffer()[9], 0x22);
  EXPECT_EQ(window->Music().SpectrumBuffer()[10], 0) << "no tail of the longer message";
  EXPECT_EQ(window->Music().SpectrumBuffer()[1999], 0);

  std::vector<uint8_t> bands(30, 0x33);
  COPYDATASTRUCT band{COPYDATA_MUSIC_BANDS, 30, bands.data()};
  Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&band));
  EXPECT_EQ(window->Music().BandLength(), 24u);

  struct Row {
    const char* name;
    ULONG_PTR kind;
    DWORD size;
  };
  const auto previous = window->Music().MusicStep().Previous();
  for (const Row& row : {Row{"capture stopped", COPYDATA_CAPTURE_STOPPED, 2000},
                         Row{"capture started", COPYDATA_CAPTURE_STARTED, 2000},
                         Row{"unknown kind", 77, 10}, Row{"no data", COPYDATA_SPECTRUM, 0}}) {
    COPYDATASTRUCT ignored{row.kind, row.size, big.data()};
    Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&ignored));
    EXPECT_EQ(window->Music().SpectrumLength(), 10u) << row.name;
    EXPECT_EQ(window->Music().BandLength(), 24u) << row.name;
    EXPECT_EQ(window->Music().MusicStep().Previous(), previous) << row.name;
  }
}

TEST_F(MainWindowTest, TrayClicksToggleAndMenuExitEndsAfterThreadsStopped) {
  Create();
  auto active = [this] {
    platform::ProcessPendingMessages();  // the window system's activation
    return window->GetHost() && dynamic_cast<DuiLib::CQtWindowHost*>(window->GetHost())
                                    ->GetQWindow()
                                    ->isActive();
  };
  Send(UWM_TRAY_NOTIFY_MSG, 0, WM_LBUTTONUP);
  EXPECT_TRUE(Shown());
  ASSERT_TRUE(active());
  // A shown window another window took the focus from comes forward; only
  // the active window hides.
  QWindow other;
  other.show();
  other.requestActivate();
  ASSERT_FALSE(active());
  Send(UWM_TRAY_NOTIFY_MSG, 0, WM_LBUTTONUP);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(active());
  Send(UWM_TRAY_NOTIFY_MSG, 0, WM_LBUTTONUP);
  EXPECT_FALSE(Shown());
  window->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Send(UWM_TRAY_NOTIFY_MSG, 0, WM_LBUTTONUP);
  EXPECT_TRUE(Shown()) << "a minimised window counts as hidden";
  EXPECT_FALSE(window->GetHost()->IsMinimized());

  Send(UWM_TRAY_NOTIFY_MSG, 0, WM_RBUTTONUP);
  clock->Advance(10);
  DuiLib::CMenuWnd* menu = window->TrayMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(OpensAbout([&] {
    menu->GetPaintManager().InjectClick(menu->GetPaintManager().FindControl("about_menu"));
    platform::ProcessPendingMessages();
  }));

  Send(UWM_TRAY_NOTIFY_MSG, 0, WM_RBUTTONUP);
  clock->Advance(10);
  menu = window->TrayMenu();
  ASSERT_NE(menu, nullptr);
  trace.Clear();
  menu->GetPaintManager().InjectClick(menu->GetPaintManager().FindControl("exit"));
  platform::ProcessPendingMessages();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(tray.deleted, 1);
  const auto records = trace.records();
  const auto quit = std::find(records.begin(), records.end(), "退出测试");
  ASSERT_NE(quit, records.end());
  EXPECT_EQ(std::count(quit, records.end(), "所有对象处于激发状态\n"), 2);
}

TEST_F(MainWindowTest, TrayMenuSitsBesideThePanel) {
  struct Row {
    const char* name;
    platform::ScreenRect available;
    POINT point;
    DWORD alignment;
  };
  const Row rows[] = {
      {"panel at the top", {0, 30, 1920, 1080}, {500, 31}, 12},
      {"panel at the left", {48, 0, 1920, 1080}, {49, 400}, 18},
      {"panel at the bottom", {0, 0, 1920, 1040}, {500, 1020}, 24},
      {"panel at the right", {0, 0, 1872, 1080}, {1871, 400}, 24},
      {"no panel", {0, 0, 1920, 1080}, {500, 400}, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    POINT point{500, 400};
    DWORD alignment = 6;
    CMainWnd::GetTrayMenuPosition({{0, 0, 1920, 1080}, row.available}, point, alignment);
    EXPECT_EQ(point.x, row.point.x);
    EXPECT_EQ(point.y, row.point.y);
    EXPECT_EQ(alignment, row.alignment);
  }
}

// Real time: the join's bound is the real 1000 ms.
TEST_F(MainWindowTest, ShutDownWithAWorkerBlockedInASendEndsWithinTheBound) {
  std::atomic<bool> sending{false};
  beforeCreate = [&](SeamedMainWnd& w) {
    w.discovery = [&](ThreadParam* param) {
      sending = true;
      ::SendMessage(param->owner->GetHWND(), UWM_DEVICE_ARRIVED_MSG, 5, 0);
      param->stopEvent->Wait();
    };
  };
  Create(/*fakeClock=*/false);
  while (!sending) std::this_thread::yield();
  trace.Clear();
  ::DestroyWindow(hwnd);
  EXPECT_EQ(trace.Count("所有对象处于激发状态\n"), 2u);
  EXPECT_FALSE(trace.Contains("超时"));
}

}  // namespace
