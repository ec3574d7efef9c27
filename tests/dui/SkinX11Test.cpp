// Popups on a real X server (Xvfb), driven through the server with xdotool:
// a click outside every window of the program closes an open drop-down, a
// click on the main window while it is open only closes it, and with a
// submenu open the menu it came from still takes the pointer. A window hears
// of its activation and of the pointer entering and leaving it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dui/control/CComboUI.h"
#include "dui/window/CMenuWnd.h"
#include "dui/window/CQtWindowHost.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

using namespace DuiLib;

// A real pointer move, and a click, at a point of the screen.
void MoveTo(QPoint global, bool click = false) {
  const std::string command = "xdotool mousemove " + std::to_string(global.x()) + " " +
                              std::to_string(global.y()) + (click ? " click 1" : "");
  ASSERT_EQ(std::system(command.c_str()), 0);
}
void ClickAt(QPoint global) { MoveTo(global, true); }

QPoint GlobalCentre(CWindowWnd& window, const char* name) {
  const RECT rc = window.GetPaintManagerUI()->FindControl(name)->GetPos();
  return static_cast<CQtWindowHost*>(window.GetHost())
      ->GetQWindow()
      ->mapToGlobal(QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
}

TEST(X11PopupTest, ClicksOutsideTheDropDownCloseItAndGoNoFurther) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
  duitest::SkinTestWindow window("qtwindow.xml");
  ASSERT_NE(window.Create(nullptr, "x11"), nullptr);
  window.Host()->GetQWindow()->setPosition(100, 100);
  window.ShowWindow(true, true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Host()->GetQWindow()));
  auto* combo = static_cast<CComboUI*>(window.GetPaintManager().FindControl("pick"));
  int clicks = 0;
  duitest::NotifyRecorder recorder;
  recorder.hook = [&](TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) ++clicks;
  };
  window.GetPaintManager().AddNotifier(&recorder);

  ClickAt(GlobalCentre(window, "pick"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return combo->IsDropped(); }));
  QTest::qWait(100);
  ClickAt({1800, 1000});  // on no window of the program
  EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->IsDropped(); }));

  ClickAt(GlobalCentre(window, "pick"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return combo->IsDropped(); }));
  QTest::qWait(100);
  ClickAt(GlobalCentre(window, "action"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->IsDropped(); }));
  QTest::qWait(100);
  EXPECT_EQ(clicks, 0);  // the click that closed the drop-down went no further

  ClickAt(GlobalCentre(window, "action"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }));
  window.GetPaintManager().RemoveNotifier(&recorder);
}

TEST(X11PopupTest, TheParentMenuTakesThePointerWhileItsSubmenuIsOpen) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
  duitest::SkinTestWindow owner("qtwindow.xml");
  std::vector<std::string> chosen;
  owner.onMessage = [&](UINT msg, WPARAM wParam, LPARAM, BOOL& handled) -> LRESULT {
    handled = msg == WM_MENUCLICK;
    if (!handled) return 0;
    auto* record = reinterpret_cast<MenuCmd*>(wParam);
    chosen.push_back(record->szName.str());
    CPaintManagerUI::DeletePtr(record);
    return 0;
  };
  ASSERT_NE(owner.Create(nullptr, "owner"), nullptr);
  owner.ShowWindow(true, true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Host()->GetQWindow()));

  CMenuWnd* menu =
      CMenuWnd::CreateMenu(nullptr, "submenu.xml", {600, 300}, &owner.GetPaintManager());
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(
      QTest::qWaitForWindowExposed(static_cast<CQtWindowHost*>(menu->GetHost())->GetQWindow()));
  const QPoint plain = GlobalCentre(*menu, "plain");
  MoveTo(GlobalCentre(*menu, "more"));
  ASSERT_TRUE(QTest::qWaitFor([] {
    int shown = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows())
      shown += window->isVisible() && window->type() == Qt::Popup;
    return shown == 2;
  }));  // the submenu opened and holds the pointer
  QTest::qWait(100);
  ClickAt(plain);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !chosen.empty(); }));
  EXPECT_EQ(chosen, std::vector<std::string>{"plain"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !CMenuWnd::IsMenuOpen(menu); }));
}

// Activation and pointer crossings as window messages, each on a change only:
// shown with the focus, the pointer in, another program's window focused,
// the pointer out and back, the focus back, hidden.
TEST(X11ActivationTest, ActivationAndPointerCrossingsReachTheWindowOnChangesOnly) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
  MoveTo({1900, 1060});
  duitest::SkinTestWindow window("qtwindow.xml");
  std::vector<std::string> heard;
  window.onMessage = [&](UINT msg, WPARAM wParam, LPARAM, BOOL& handled) -> LRESULT {
    handled = false;
    if (msg == WM_ACTIVATE) heard.push_back(wParam == WA_INACTIVE ? "inactive" : "active");
    if (msg == WM_MOUSEHOVER) heard.push_back("hover");
    if (msg == WM_MOUSELEAVE) heard.push_back("leave");
    return 0;
  };
  ASSERT_NE(window.Create(nullptr, "activation"), nullptr);
  window.Host()->GetQWindow()->setPosition(100, 100);
  window.ShowWindow(true, true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Host()->GetQWindow()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty() && heard.back() == "active"; }));
  heard.clear();

  MoveTo(GlobalCentre(window, "action"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard == std::vector<std::string>{"hover"}; }));
  MoveTo(GlobalCentre(window, "pick"));  // moves inside say nothing

  QProcess other;
  other.start("xmessage", {"-geometry", "+900+600", "another program"});
  ASSERT_TRUE(other.waitForStarted());
  const auto focusOther = [] {
    return std::system("xdotool windowfocus $(xdotool search --sync --onlyvisible --class Xmessage "
                       "| head -1)") == 0;
  };
  ASSERT_TRUE(focusOther());
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard.back(), "inactive");
  MoveTo({1900, 1060});
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 3; }));
  EXPECT_EQ(heard.back(), "leave");
  MoveTo(GlobalCentre(window, "action"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 4; }));
  EXPECT_EQ(heard.back(), "hover");

  window.Host()->GetQWindow()->requestActivate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 5; }));
  EXPECT_EQ(heard.back(), "active");
  window.ShowWindow(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"hover", "inactive", "leave", "hover", "active",
                                             "inactive", "leave"}));
  other.kill();
  other.waitForFinished();
}

// The windows' stacking on the server, top first.
std::vector<std::string> StackTopFirst() {
  std::vector<std::string> ids;
  FILE* tree = ::popen("xwininfo -root -children", "r");
  if (!tree) return ids;
  char line[512];
  while (std::fgets(line, sizeof line, tree)) {
    const std::string text(line);
    const size_t at = text.find("0x");
    if (at != std::string::npos && text.find_first_not_of(' ') == at)
      ids.push_back(text.substr(at, text.find(' ', at) - at));
  }
  ::pclose(tree);
  return ids;
}

bool Above(const QWindow* upper, const QWindow* lower) {
  char a[32], b[32];
  std::snprintf(a, sizeof a, "0x%llx", static_cast<unsigned long long>(upper->winId()));
  std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(lower->winId()));
  const std::vector<std::string> stack = StackTopFirst();
  const auto u = std::find(stack.begin(), stack.end(), a);
  const auto l = std::find(stack.begin(), stack.end(), b);
  return u != stack.end() && l != stack.end() && u < l;
}

// With no window manager to keep a transient above its owner, an owner shown
// (or brought to the front) while its modal child is open leaves the child on
// top, where the user can answer it.
TEST(X11ModalTest, AnOwnerShownLaterDoesNotCoverItsModalChild) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
  duitest::SkinTestWindow owner("qtwindow.xml");
  duitest::SkinTestWindow child("qtwindow.xml");
  ASSERT_NE(owner.Create(nullptr, "owner"), nullptr);
  ASSERT_NE(child.Create(owner.GetHWND(), "child"), nullptr);
  owner.Host()->GetQWindow()->setPosition(100, 100);
  child.Host()->GetQWindow()->setPosition(150, 150);
  child.Host()->SetModal(true);
  child.ShowWindow(true, true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(child.Host()->GetQWindow()));
  owner.ShowWindow(true, true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Host()->GetQWindow()));
  const QWindow* childWindow = child.Host()->GetQWindow();
  const QWindow* ownerWindow = owner.Host()->GetQWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Above(childWindow, ownerWindow); }));
  owner.Host()->BringToFront();
  QGuiApplication::sync();  // the raises reached the server
  EXPECT_TRUE(Above(childWindow, ownerWindow));
  child.Host()->SetModal(false);
  child.ShowWindow(false);
  owner.ShowWindow(false);
}

}  // namespace
