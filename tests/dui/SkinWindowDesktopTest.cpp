// Skin windows as a window manager sees them: title-bar moves that start only
// after a drag, fixed sizes, owned windows as dialogs, and hidden windows that
// stay hidden.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>

#include "tests/dui/DuiTestSupport.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

using namespace DuiLib;
using duitest::SkinTestWindow;

class SkinWindowDesktopTest : public testing::Test {
 protected:
  void SetUp() override { CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str()); }

  std::unique_ptr<SkinTestWindow> Open(HWND owner = nullptr, int dpi = 96) {
    auto window = std::make_unique<SkinTestWindow>("qtwindow.xml", dpi);
    EXPECT_NE(window->Create(owner, "test"), nullptr);
    window->ShowWindow(true, true);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->Host()->GetQWindow()));
    return window;
  }
};

// Sends a mouse event at a point of the window (its own pixels) with the
// buttons held as given.
void Mouse(QWindow* window, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  const QPointF local(at);
  QMouseEvent event(type, local, window->mapToGlobal(local),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
  QCoreApplication::sendEvent(window, &event);
}

TEST_F(SkinWindowDesktopTest, TitleBarMovesOnlyAfterTheDragDistanceWithTheButtonHeld) {
  auto window = Open();
  QWindow* qwindow = window->Host()->GetQWindow();
  const QPoint caption(200, 12);
  const int distance = QGuiApplication::styleHints()->startDragDistance();
  struct Step {
    QEvent::Type type;
    QPoint offset;  // from the caption point, in the window's pixels at the press
    Qt::MouseButtons held;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    QPoint moved;
  } cases[] = {
      {"a click", {{QEvent::MouseButtonPress, {}, Qt::LeftButton},
                   {QEvent::MouseButtonRelease, {}, Qt::NoButton},
                   {QEvent::MouseMove, {120, 80}, Qt::NoButton}}, {}},
      {"a press that moves less than the drag distance",
       {{QEvent::MouseButtonPress, {}, Qt::LeftButton},
        {QEvent::MouseMove, {distance / 2, 0}, Qt::LeftButton},
        {QEvent::MouseButtonRelease, {distance / 2, 0}, Qt::NoButton}}, {}},
      {"a move whose release went elsewhere",
       {{QEvent::MouseButtonPress, {}, Qt::LeftButton},
        {QEvent::MouseMove, {distance * 3, 0}, Qt::NoButton}}, {}},
      {"a drag", {{QEvent::MouseButtonPress, {}, Qt::LeftButton},
                  {QEvent::MouseMove, {distance * 3, distance}, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, {distance * 3, distance}, Qt::NoButton}},
       {distance * 3, distance}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qwindow->setPosition(100, 100);
    const QPoint start = qwindow->position();
    const QPoint pressGlobal = qwindow->mapToGlobal(caption);
    for (const Step& step : c.steps) {
      // Each event at its place on the screen, wherever the window is now.
      Mouse(qwindow, step.type, qwindow->mapFromGlobal(pressGlobal + step.offset), step.held);
    }
    EXPECT_EQ(qwindow->position() - start, c.moved);
  }
}

TEST_F(SkinWindowDesktopTest, WindowsSayTheyCannotBeResized) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    auto window = Open(nullptr, dpi);
    QWindow* qwindow = window->Host()->GetQWindow();
    const QSize size(400 * dpi / 96, 300 * dpi / 96);
    EXPECT_EQ(qwindow->size(), size);
    EXPECT_EQ(qwindow->minimumSize(), size);
    EXPECT_EQ(qwindow->maximumSize(), size);
    window->Host()->SetClientSize({500, 200});
    EXPECT_EQ(qwindow->minimumSize(), QSize(500 * dpi / 96, 200 * dpi / 96));
    EXPECT_EQ(qwindow->maximumSize(), qwindow->minimumSize());
  }
}

TEST_F(SkinWindowDesktopTest, AnOwnedWindowIsItsOwnersDialog) {
  auto main = Open();
  auto child = Open(main->GetHWND());
  EXPECT_EQ(main->Host()->GetQWindow()->type(), Qt::Window);
  EXPECT_EQ(child->Host()->GetQWindow()->type(), Qt::Dialog);
  EXPECT_EQ(child->Host()->GetQWindow()->transientParent(), main->Host()->GetQWindow());
}

// Restoring a hidden window only changes its state: a window mapped before
// it has its size would show at the wrong size.
TEST_F(SkinWindowDesktopTest, RestoringAHiddenWindowLeavesItHidden) {
  SkinTestWindow window("qtwindow.xml");
  ASSERT_NE(window.Create(nullptr, "test"), nullptr);
  window.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(window.Host()->GetQWindow()->isVisible());
}

}  // namespace
