#include <gmock/gmock.h>

#include "AppTestSupport.h"
#include "app/CAboutWnd.h"
#include "app/Startup.h"
#include "dui/core/CControlUI.h"
#include "platform/message/MessageQueue.h"
#include "tests/support/TraceCapture.h"

using namespace apptest;

namespace {

class AboutWndTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadProgramSkin();
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
  }
  void TearDown() override { DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml"); }

  testsupport::TraceCapture trace;
};

TEST_F(AboutWndTest, VersionLineKeepsItsCaptionAcrossALanguageChange) {
  CAboutWnd about;
  ASSERT_NE(about.Create(nullptr, "  ", 0, 0, 0, 0, 800, 572), nullptr);
  about.SetVersion("V0104");
  auto& pm = about.GetPaintManager();
  EXPECT_EQ(pm.FindControl("software_ver_label")->GetText().str(), "Version: V0104");

  DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
  about.SendMessage(UWM_LANGUAGE_CHANGED_MSG, 0, 0);
  EXPECT_EQ(pm.FindControl("software_ver_label")->GetText().str(), "Version: V0104");
  EXPECT_EQ(pm.FindControl("text_test")->GetText().str(), "版本：");
}

TEST_F(AboutWndTest, EscapeClosesWithZeroAndOtherKeysPass) {
  CAboutWnd about;
  ASSERT_NE(about.Create(nullptr, "  ", 0, 0, 0, 0, 800, 572), nullptr);
  about.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  about.SendMessage(WM_KEYDOWN, 'A', 0);
  platform::ProcessPendingMessages();
  EXPECT_TRUE(IsWindow(about.GetHWND()));
  about.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(about.ShowModal(), 0u);
  EXPECT_EQ(about.GetHWND(), nullptr);
}

TEST_F(AboutWndTest, MaximiseSwapsTheTitleButtons) {
  CAboutWnd about;
  ASSERT_NE(about.Create(nullptr, "  ", 0, 0, 0, 0, 800, 572), nullptr);
  auto& pm = about.GetPaintManager();
  about.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_FALSE(pm.FindControl("maxbtn")->IsVisible());
  EXPECT_TRUE(pm.FindControl("restorebtn")->IsVisible());
  about.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(pm.FindControl("maxbtn")->IsVisible());
  EXPECT_FALSE(pm.FindControl("restorebtn")->IsVisible());
}

// The system close command of a modal child (the window manager's close,
// Alt+F4) closes only the child: the program runs on until it is ended.
TEST_F(AboutWndTest, SystemCloseClosesOnlyTheChild) {
  FakeTrayState tray;
  auto previous = SetTrayIconFactory([&] { return std::make_unique<FakeTray>(&tray); });
  auto main = std::make_unique<SeamedMainWnd>();
  ASSERT_NE(main->Create(nullptr, "TQ580", 0, 0, 0, 0, 800, 572), nullptr);

  UINT aboutResult = 99;
  bool mainAliveAfterClose = false;
  platform::WindowDescription description;
  description.className = "OpenAbout";
  HWND opener = nullptr;
  opener = platform::CreateWindowHandle(description, [&](HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER) {
      CAboutWnd about;
      about.Create(main->GetHWND(), "  ", 0, 0, 0, 0, 800, 572);
      about.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      aboutResult = about.ShowModal();
      DebugOutput("about closed");
      ::PostMessage(opener, WM_USER + 1, 0, 0);
    } else if (msg == WM_USER + 1) {
      // Still running after the child closed: the program ends here.
      mainAliveAfterClose = IsWindow(main->GetHWND());
      ::PostQuitMessage(0);
    }
    return LRESULT{0};
  });
  ::PostMessage(opener, WM_USER, 0, 0);
  RunMainLoop(*main);

  EXPECT_EQ(aboutResult, 0u);
  EXPECT_TRUE(mainAliveAfterClose);
  EXPECT_FALSE(IsWindow(main->GetHWND()));
  EXPECT_EQ(tray.deleted, 1);
  const auto records = trace.records();
  const auto closed = std::find(records.begin(), records.end(), "about closed");
  const auto quit = std::find(records.begin(), records.end(), "退出测试");
  ASSERT_NE(closed, records.end());
  ASSERT_NE(quit, records.end());
  EXPECT_LT(closed, quit);
  EXPECT_EQ(std::count(quit, records.end(), "所有对象处于激发状态\n"), 2);

  main.reset();
  ::DestroyWindow(opener);
  platform::MessageLoop();  // takes the quit the main window posted as it went
  SetTrayIconFactory(previous);
}

}  // namespace
