// Skin windows as Qt windows: dirty-region repaints, application-modal loops,
// input-method text, combo drop-downs and menu placement.
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <atomic>
#include <thread>

#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/window/CComboWnd.h"
#include "dui/window/CMenuWnd.h"
#include "dui/window/FrameBatch.h"
#include "platform/message/MessageQueue.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/dui/SkinTestWindow.h"

namespace DuiLib {
inline void PrintTo(const UIRect& rc, std::ostream* out) {
  *out << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}
}  // namespace DuiLib

namespace {

using namespace DuiLib;
using duitest::SkinTestWindow;

constexpr UINT kWorkerAsk = WM_USER + 77;

class SkinWindowTest : public testing::Test {
 protected:
  void SetUp() override { CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str()); }

  // A fixture window, shown and painted once.
  std::unique_ptr<SkinTestWindow> Open(int dpi = 96) {
    auto window = std::make_unique<SkinTestWindow>("qtwindow.xml", dpi);
    EXPECT_NE(window->Create(nullptr, "test"), nullptr);
    window->ShowWindow(true, true);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->Host()->GetQWindow()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Host()->PaintCount() > 0; }));
    return window;
  }

  static QPoint CentreOf(SkinTestWindow& window, const char* name) {
    const RECT rc = window.GetPaintManager().FindControl(name)->GetPos();
    const double scale = window.Host()->Scale();
    return QPoint(static_cast<int>((rc.left + rc.right) / 2 * scale),
                  static_cast<int>((rc.top + rc.bottom) / 2 * scale));
  }
};

TEST_F(SkinWindowTest, InvalidatingOneControlRepaintsOnlyItsRectangleOnce) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    auto window = Open(dpi);
    CControlUI* panel = window->GetPaintManager().FindControl("panel");
    const int before = window->Host()->PaintCount();
    panel->SetBkColor(0xFF00FF00);
    panel->SetBorderSize(0);  // a second change in the same frame
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Host()->PaintCount() > before; }));
    QTest::qWait(20);
    EXPECT_EQ(window->Host()->PaintCount(), before + 1);  // coalesced into one frame
    const RECT rc = panel->GetPos();
    EXPECT_EQ(window->Host()->LastPaintedRegion(),
              QRegion(QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1))));
  }
}

// Invalidations inside a batch paint when the outermost batch closes, at once
// and once; none waits for the window system's next frame.
TEST_F(SkinWindowTest, InvalidationsInABatchPaintWhenTheBatchCloses) {
  auto window = Open();
  CControlUI* panel = window->GetPaintManager().FindControl("panel");
  const int before = window->Host()->PaintCount();
  {
    FrameBatch outer;
    {
      FrameBatch inner;
      panel->SetBkColor(0xFF00FF00);
    }
    panel->SetBorderSize(0);
    EXPECT_EQ(window->Host()->PaintCount(), before);
  }
  EXPECT_EQ(window->Host()->PaintCount(), before + 1);
  EXPECT_FALSE(window->Host()->RepaintPending());
  const RECT rc = panel->GetPos();
  EXPECT_EQ(window->Host()->LastPaintedRegion(),
            QRegion(QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1))));
  QTest::qWait(20);
  EXPECT_EQ(window->Host()->PaintCount(), before + 1);
  // A window gone before the batch closes is skipped.
  {
    FrameBatch batch;
    panel->SetBkColor(0xFF0000FF);
    window.reset();
  }
}

TEST_F(SkinWindowTest, ModalLoopBlocksOtherWindowsServesSendsAndReturnsCloseValue) {
  // A box without an owner blocks the main window too: an action cannot be
  // entered twice while its confirmation waits.
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "owned box" : "box without owner");
    auto main = Open();
    int clicks = 0;
    duitest::NotifyRecorder recorder;
    recorder.hook = [&](TNotifyUI& msg) {
      if (msg.sType == DUI_MSGTYPE_CLICK) ++clicks;
    };
    main->GetPaintManager().AddNotifier(&recorder);

    SkinTestWindow box("qtwindow.xml");
    std::atomic<LRESULT> workerGot{0};
    std::thread worker;
    box.onMessage = [&](UINT msg, WPARAM, LPARAM, BOOL& handled) -> LRESULT {
      handled = msg == kWorkerAsk;
      if (!handled) return 0;
      box.Close(7);
      return 42;
    };
    ASSERT_NE(box.Create(owned ? main->GetHWND() : nullptr, "box"), nullptr);
    int clicksDuringLoop = -1;
    QTimer::singleShot(0, [&] {
      (void)QTest::qWaitForWindowExposed(box.Host()->GetQWindow());
      // Through the window system, as a user's click: modality applies.
      QTest::mouseClick(main->Host()->GetQWindow(), Qt::LeftButton, {}, CentreOf(*main, "action"));
      clicksDuringLoop = clicks;
      const HWND hwnd = box.GetHWND();
      worker =
          std::thread([&workerGot, hwnd] { workerGot = ::SendMessage(hwnd, kWorkerAsk, 0, 0); });
    });
    EXPECT_EQ(box.ShowModal(), 7u);
    worker.join();
    EXPECT_EQ(workerGot.load(), 42);
    EXPECT_EQ(clicksDuringLoop, 0);

    QTest::mouseClick(main->Host()->GetQWindow(), Qt::LeftButton, {}, CentreOf(*main, "action"));
    EXPECT_EQ(clicks, 1);  // usable again after the loop
    main->GetPaintManager().RemoveNotifier(&recorder);
  }
}

TEST_F(SkinWindowTest, ModalLoopEndsWithZeroWhenItsOwnerIsDestroyed) {
  auto main = Open();
  SkinTestWindow box("qtwindow.xml");
  ASSERT_NE(box.Create(main->GetHWND(), "box"), nullptr);
  QTimer::singleShot(0, [&] { main->SendMessage(WM_CLOSE); });
  EXPECT_EQ(box.ShowModal(), 0u);
  EXPECT_EQ(box.GetHWND(), nullptr);
}

TEST_F(SkinWindowTest, InputMethodPreeditThenCommitUnderTheEditsLimits) {
  auto window = Open();
  QWindow* qwindow = window->Host()->GetQWindow();
  auto* edit = static_cast<CEditUI*>(window->GetPaintManager().FindControl("pin"));
  ASSERT_NE(edit, nullptr);

  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(qwindow, &query);
  EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());  // no edit has the focus

  edit->SetFocus();
  QInputMethodQueryEvent focused(Qt::ImEnabled | Qt::ImCursorRectangle);
  QCoreApplication::sendEvent(qwindow, &focused);
  EXPECT_TRUE(focused.value(Qt::ImEnabled).toBool());
  EXPECT_TRUE(edit->GetPos().Contains(
      {static_cast<long>(focused.value(Qt::ImCursorRectangle).toRectF().left()),
       static_cast<long>(focused.value(Qt::ImCursorRectangle).toRectF().center().y())}));

  QInputMethodEvent preedit("12", {});
  QCoreApplication::sendEvent(qwindow, &preedit);
  EXPECT_EQ(edit->GetPreeditText(), "12");
  EXPECT_EQ(edit->GetText(), "");

  QInputMethodEvent commit;
  commit.setCommitString("12a34567");
  QCoreApplication::sendEvent(qwindow, &commit);
  EXPECT_EQ(edit->GetText(), "123456");  // digits only, six at most
  EXPECT_EQ(edit->GetPreeditText(), "");
}

TEST_F(SkinWindowTest, TooltipShowsAfterRestingOnAControlAndGoesWhenThePointerLeaves) {
  auto window = Open();
  QWindow* qwindow = window->Host()->GetQWindow();
  QTest::mouseMove(qwindow, CentreOf(*window, "panel"));  // no tooltip here
  QTest::qWait(50);
  EXPECT_FALSE(QToolTip::isVisible());
  QTest::mouseMove(qwindow, CentreOf(*window, "action"));
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
  EXPECT_EQ(QToolTip::text(), "Start it");  // no language text of that id: as written
  QTest::mouseMove(qwindow, CentreOf(*window, "panel"));
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

// The visible popup window, when one is open.
QWindow* OpenPopup() {
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window->isVisible() && window->type() == Qt::Popup) return window;
  return nullptr;
}

TEST_F(SkinWindowTest, ComboDropDownOpensUnderTheComboAndClosesByItemEscapeOrOutsideClick) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    auto window = Open(dpi);
    CPaintManagerUI& pm = window->GetPaintManager();
    QWindow* qwindow = window->Host()->GetQWindow();
    auto* combo = static_cast<CComboUI*>(pm.FindControl("pick"));
    ASSERT_NE(combo, nullptr);
    duitest::NotifyRecorder recorder;
    pm.AddNotifier(&recorder);
    const auto open = [&] {
      QTest::mouseClick(qwindow, Qt::LeftButton, {}, CentreOf(*window, "pick"));
      EXPECT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr; }));
      return OpenPopup();
    };

    QWindow* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(combo->IsDropped());
    EXPECT_EQ(popup->title(), "test");  // its window's title, never a class name
    const double scale = dpi / 96.0;
    const RECT rc = combo->GetPos();
    EXPECT_EQ(popup->position(), qwindow->position() + QPoint(std::lround(rc.left * scale),
                                                              std::lround(rc.bottom * scale)));
    EXPECT_EQ(popup->size(),
              QSize(std::lround(120 * scale), std::lround(60 * scale)));  // the box caps it
    CControlUI* second = combo->GetItemAt(1);
    EXPECT_NE(second->GetManager(), &pm);  // lent to the drop-down while open

    const RECT item = second->GetPos();
    QTest::mouseClick(popup, Qt::LeftButton, {},
                      QPoint(std::lround((item.left + item.right) / 2 * scale),
                             std::lround((item.top + item.bottom) / 2 * scale)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->IsDropped() && !OpenPopup(); }));
    QTest::qWait(10);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(recorder.Of({DUI_MSGTYPE_ITEMSELECT}).size(), 1u);
    EXPECT_EQ(second->GetManager(), &pm);  // given back

    popup = open();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->IsDropped() && !OpenPopup(); }));

    open();
    QTest::mouseClick(qwindow, Qt::LeftButton, {}, CentreOf(*window, "action"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->IsDropped() && !OpenPopup(); }));
    EXPECT_EQ(combo->GetCurSel(), 1);

    // Refilling the combo while it is open closes the drop-down before the
    // items go.
    open();
    combo->RemoveAll();
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_TRUE(QTest::qWaitFor([] { return !OpenPopup(); }));
    pm.RemoveNotifier(&recorder);
  }
}

TEST(ComboDropPlacementTest, BelowTheComboElseAboveAndAlwaysOnScreen) {
  const RECT screen{0, 0, 1920, 1080};
  const struct {
    const char* name;
    RECT combo;
    SIZE box;
    RECT expected;
  } cases[] = {
      {"room below", {100, 100, 300, 130}, {200, 240}, {100, 130, 300, 370}},
      {"no room below: above", {100, 1000, 300, 1030}, {200, 240}, {100, 760, 300, 1000}},
      {"right edge: pushed left", {1800, 100, 2000, 130}, {200, 240}, {1720, 130, 1920, 370}},
      {"taller than both sides: kept on screen",
       {0, 500, 200, 530},
       {200, 1200},
       {0, 0, 200, 1200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CComboWnd::CalcDropRect(c.combo, c.box, screen), c.expected);
  }
}

struct PlacementCase {
  const char* name;
  POINT point;
  DWORD alignment;
  RECT expected;
};

TEST(MenuPlacementTest, AlignmentFlagsPutTheNamedEdgeAtThePointAndKeepTheMenuOnScreen) {
  const RECT screen{0, 0, 1920, 1080};
  const SIZE menu{200, 300};
  const PlacementCase cases[] = {
      {"6 left+top, free", {500, 400}, 6, {500, 400, 700, 700}},
      {"12 top+right, free", {500, 400}, 12, {300, 400, 500, 700}},
      {"18 left+bottom, free", {500, 400}, 18, {500, 100, 700, 400}},
      {"24 right+bottom, free", {500, 400}, 24, {300, 100, 500, 400}},
      {"6 at bottom-right corner flips", {1910, 1070}, 6, {1710, 770, 1910, 1070}},
      {"12 at top-left corner flips right", {10, 10}, 12, {10, 10, 210, 310}},
      {"18 at top-left corner flips down", {10, 10}, 18, {10, 10, 210, 310}},
      {"24 at top-left corner flips both", {10, 10}, 24, {10, 10, 210, 310}},
      {"6 at top-left corner", {0, 0}, 6, {0, 0, 200, 300}},
      {"24 at bottom-right corner", {1920, 1080}, 24, {1720, 780, 1920, 1080}},
      {"18 at bottom-left corner", {0, 1080}, 18, {0, 780, 200, 1080}},
      {"12 at top-right corner", {1920, 0}, 12, {1720, 0, 1920, 300}},
      {"6 at top-right corner flips left", {1920, 0}, 6, {1720, 0, 1920, 300}},
      {"6 at bottom-left corner flips up", {0, 1080}, 6, {0, 780, 200, 1080}},
      {"12 at bottom-left corner flips both", {0, 1080}, 12, {0, 780, 200, 1080}},
      {"12 at bottom-right corner flips up", {1920, 1080}, 12, {1720, 780, 1920, 1080}},
      {"18 at top-right corner flips both", {1920, 0}, 18, {1720, 0, 1920, 300}},
      {"18 at bottom-right corner flips left", {1920, 1080}, 18, {1720, 780, 1920, 1080}},
      {"24 at top-right corner flips down", {1920, 0}, 24, {1720, 0, 1920, 300}},
      {"24 at bottom-left corner flips right", {0, 1080}, 24, {0, 780, 200, 1080}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CMenuWnd::CalcMenuRect(c.point, menu, c.alignment, screen), c.expected);
  }
}

}  // namespace
