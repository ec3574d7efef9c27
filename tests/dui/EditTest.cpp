// The edit control as users expect it, driven by real key and mouse events on
// an offscreen window: select all, word and triple click, Shift with arrows,
// Home and End, cut, copy and paste under the field's limits.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "dui/control/CEditUI.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

using namespace DuiLib;
using duitest::SkinTestWindow;

class EditTest : public testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
    window_ = std::make_unique<SkinTestWindow>("qtwindow.xml");
    ASSERT_NE(window_->Create(nullptr, "test"), nullptr);
    window_->ShowWindow(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Q()));
    name_ = static_cast<CEditUI*>(window_->GetPaintManager().FindControl("name"));
    pin_ = static_cast<CEditUI*>(window_->GetPaintManager().FindControl("pin"));
    ASSERT_NE(name_, nullptr);
    ASSERT_NE(pin_, nullptr);
  }

  QWindow* Q() { return window_->Host()->GetQWindow(); }

  // The window point over character `index` of the edit's text (its left half).
  QPoint At(CEditUI* edit, int index) {
    const RECT rc = edit->GetPos();
    const long y = (rc.top + rc.bottom) / 2;
    for (long x = rc.left; x < rc.right; ++x)
      if (edit->HitTest({x, y}) > index) return QPoint(static_cast<int>(x - 1), static_cast<int>(y));
    return QPoint(static_cast<int>(rc.right - 2), static_cast<int>(y));
  }

  void Type(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(Q(), *c);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Q(), key, modifiers);
  }

  std::unique_ptr<SkinTestWindow> window_;
  CEditUI* name_ = nullptr;
  CEditUI* pin_ = nullptr;
};

// Renaming: the old name is replaced, not appended to.
TEST_F(EditTest, CtrlASelectsAllSoTypingReplacesTheText) {
  name_->SetText("Profile 1");
  QTest::mouseClick(Q(), Qt::LeftButton, {}, At(name_, 3));
  EXPECT_TRUE(name_->IsFocused());
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(name_->GetSelText(), "Profile 1");
  Type("My FPS");
  EXPECT_EQ(name_->GetText(), "My FPS");
}

TEST_F(EditTest, ClicksPlaceTheCaretDoubleSelectsAWordTripleSelectsAll) {
  name_->SetText("alpha beta gamma");
  QTest::mouseClick(Q(), Qt::LeftButton, {}, At(name_, 5));
  Type("X");
  EXPECT_EQ(name_->GetText(), "alphaX beta gamma");

  QTest::mouseDClick(Q(), Qt::LeftButton, {}, At(name_, 8));
  EXPECT_EQ(name_->GetSelText(), "beta");
  Type("B");
  EXPECT_EQ(name_->GetText(), "alphaX B gamma");

  QTest::mouseDClick(Q(), Qt::LeftButton, {}, At(name_, 10));
  EXPECT_EQ(name_->GetSelText(), "gamma");
  QTest::mouseClick(Q(), Qt::LeftButton, {}, At(name_, 10));
  EXPECT_EQ(name_->GetSelText(), "alphaX B gamma");
  Key(Qt::Key_Delete);
  EXPECT_EQ(name_->GetText(), "");
}

TEST_F(EditTest, ShiftArrowsHomeAndEndSelectAndMove) {
  name_->SetText("abcdef");
  name_->SetFocus();
  // The caret starts at the end of the text given.
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(name_->GetSelText(), "ef");
  Key(Qt::Key_Left);  // collapses to the selection's start
  EXPECT_EQ(name_->GetSelText(), "");
  EXPECT_EQ(name_->GetCaret(), 4);
  Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(name_->GetSelText(), "abcd");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(name_->GetText(), "ef");
  Key(Qt::Key_End);
  Key(Qt::Key_Left);
  Type("x");
  EXPECT_EQ(name_->GetText(), "exf");
  Key(Qt::Key_Home);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(name_->GetSelText(), "e");
  Key(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(name_->GetSelText(), "exf");
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboardAndTheFieldsLimits) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_NE(clipboard, nullptr);
  name_->SetText("alpha beta");
  QTest::mouseDClick(Q(), Qt::LeftButton, {}, At(name_, 7));
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "beta");
  EXPECT_EQ(name_->GetText(), "alpha beta");
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(name_->GetText(), "alpha ");
  Key(Qt::Key_Home);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(name_->GetText(), "betaalpha ");

  // Into a field of six digits at most: the letters go, the rest is cut.
  clipboard->setText("a3b456789");
  pin_->SetText("12");
  QTest::mouseClick(Q(), Qt::LeftButton, {}, At(pin_, 2));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pin_->GetText(), "123456");
  // A full field takes nothing more; a selection makes room.
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pin_->GetText(), "123456");
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pin_->GetText(), "123453");

  // A password is never copied out.
  name_->SetPasswordMode(true);
  name_->SetText("secret");
  name_->SetFocus();
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "a3b456789");
}

}  // namespace
