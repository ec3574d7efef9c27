// The main window and the input hook: the control message, hiding the
// window, and what the capture delivers and the program's own windows get
// while the hook runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include "dui/control/CEditUI.h"
#include "dui/core/CContainerUI.h"
#include "dui/window/CQtWindowHost.h"
#include "platform/input/FakeCapture.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/HookSink.h"

namespace {

using apptest::HookMessage;
using apptest::HookSink;
using apptest::MainWindowFixture;
using platform::input::FakeCaptureState;
using testing::ElementsAre;

class InputHookTest : public MainWindowFixture {
 protected:
  void UseFakeCapture() {
    previous_ = platform::input::SetInputCaptureFactory(platform::input::FakeCaptureFactory(&fake));
    usingFake_ = true;
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    if (usingFake_) platform::input::SetInputCaptureFactory(previous_);
  }

  FakeCaptureState fake;

 private:
  platform::input::InputCaptureFactory previous_;
  bool usingFake_ = false;
};

TEST_F(InputHookTest, TheControlMessageInstallsKeyCaptureAndRemovesIt) {
  UseFakeCapture();
  Create();
  Send(UWM_HOOK_CONTROL_MSG, 1);
  EXPECT_EQ(CDeviceHook::GetMode(), HOOK_KEY_SINGLEKEY);
  EXPECT_EQ(CDeviceHook::GetTarget(), hwnd);
  EXPECT_TRUE(CDeviceHook::IsKeyboardHookOn());
  EXPECT_TRUE(CDeviceHook::IsLibraryHookOn());

  KBDLLHOOKSTRUCT a{0x41, 0x1E, 0, 0, 0};
  EXPECT_EQ(fake.Key(WM_KEYDOWN, a), 1) << "taken from the desktop";

  Send(UWM_HOOK_CONTROL_MSG, 0);
  EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
  EXPECT_EQ(fake.destroyed, 1);
  EXPECT_EQ(fake.Key(WM_KEYDOWN, a), 0);

  Send(UWM_HOOK_CONTROL_MSG, 1);
  Destroy();
  EXPECT_FALSE(fake.keyboard) << "the window's end removes the hook";
}

// Key capture on a desktop without a global capture (here Qt's offscreen
// platform): the program's windows get no key but the lock keys, and each
// key reaches the handler with its scan code.
TEST_F(InputHookTest, WindowsGetNoTextWhileKeysAreCaptured) {
  Create();
  auto* host = static_cast<DuiLib::CQtWindowHost*>(window->GetHost());
  QWindow* qwindow = host->GetQWindow();
  auto* edit = new DuiLib::CEditUI;
  edit->SetName("hook_test_edit");
  dynamic_cast<DuiLib::CContainerUI*>(window->GetPaintManager().GetRoot())->Add(edit);
  edit->SetFocus();

  struct Seen : QObject {
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(event)->key());
      return false;
    }
  } seen;
  qwindow->installEventFilter(&seen);
  auto press = [&](int key, quint32 keycode, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, keycode, 0, 0, text);
    QGuiApplication::sendEvent(qwindow, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, keycode, 0, 0, text);
    QGuiApplication::sendEvent(qwindow, &up);
  };

  press(Qt::Key_A, 38, "a");
  ASSERT_EQ(edit->GetText().str(), "a") << "without the hook the edit types";
  edit->SetText("");
  seen.keys.clear();

  HookSink sink;
  ASSERT_EQ(window->InputHook().Install(HOOK_KEY_SINGLEKEY, sink.hwnd(), true, true), 1);
  EXPECT_FALSE(CDeviceHook::IsGlobalCapture());
  press(Qt::Key_A, 38, "a");
  press(Qt::Key_CapsLock, 66, "");
  EXPECT_EQ(edit->GetText().str(), "");
  EXPECT_THAT(seen.keys, ElementsAre(Qt::Key_CapsLock));
  std::vector<WPARAM> inputs;
  for (const HookMessage& m : sink.seen) {
    EXPECT_EQ(m.message, WM_HOOK_KEY_SINGLEKEY_MSG);
    inputs.push_back(m.input);
  }
  EXPECT_THAT(inputs, ElementsAre(WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP));
  EXPECT_EQ(sink.seen.at(0).key.scanCode, 0x1Eu);

  window->InputHook().Remove();
  press(Qt::Key_B, 56, "b");
  EXPECT_EQ(edit->GetText().str(), "b");
  qwindow->removeEventFilter(&seen);
}

// Hiding the window (its close button, the tray) removes the hook, so keys
// are not taken out of sight.
TEST_F(InputHookTest, HidingTheWindowRemovesTheHook) {
  UseFakeCapture();
  struct Way {
    const char* name;
    std::function<void()> hide;
  };
  const Way ways[] = {
      {"close button", [this] { Click("closebtn"); }},
      {"tray click", [this] { Send(UWM_TRAY_NOTIFY_MSG, 0, WM_LBUTTONUP); }},
  };
  Create();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    window->ShowWindow(true, true);
    platform::ProcessPendingMessages();  // active: a tray click hides only the active window
    ASSERT_TRUE(Shown());
    HookSink sink;
    ASSERT_EQ(window->InputHook().Install(HOOK_KEY_KBMACRO, sink.hwnd(), true, true), 1);
    way.hide();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
    EXPECT_FALSE(CDeviceHook::IsLibraryHookOn());
    KBDLLHOOKSTRUCT a{0x41, 0x1E, 0, 0, 0};
    EXPECT_EQ(fake.Key(WM_KEYDOWN, a), 0) << "keys reach other programs again";
    EXPECT_TRUE(sink.seen.empty()) << "and no hook message follows";
  }
  // Key capture alone goes too.
  window->ShowWindow(true, false);
  Send(UWM_HOOK_CONTROL_MSG, 1);
  Click("closebtn");
  EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
}

// A key that comes while a hook message is being handled (a modal loop in
// the handler) waits for that handler to return.
TEST_F(InputHookTest, AKeyDuringAHandlerWaitsForItToReturn) {
  Create();
  QWindow* qwindow = static_cast<DuiLib::CQtWindowHost*>(window->GetHost())->GetQWindow();
  auto press = [&](int key, quint32 keycode) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, keycode, 0, 0);
    QGuiApplication::sendEvent(qwindow, &down);
  };
  int depth = 0;
  int deepest = 0;
  std::vector<DWORD> scans;
  HookSink sink;
  sink.during = [&](const HookMessage& m) {
    ++depth;
    deepest = std::max(deepest, depth);
    scans.push_back(m.key.scanCode);
    if (scans.size() == 1) press(Qt::Key_B, 56);  // arrives inside the first handler
    --depth;
  };
  ASSERT_EQ(window->InputHook().Install(HOOK_KEY_SINGLEKEY, sink.hwnd(), true, true), 1);
  press(Qt::Key_A, 38);
  EXPECT_EQ(deepest, 1);
  EXPECT_THAT(scans, ElementsAre(0x1Eu, 0x30u));
  window->InputHook().Remove();
}

// Where no global capture exists, buttons on the program's windows reach a
// recording, with their screen position, and still reach the window.
TEST_F(InputHookTest, ButtonsOnTheProgramsWindowsReachARecording) {
  Create();
  window->ShowWindow(true, true);
  QWindow* qwindow = static_cast<DuiLib::CQtWindowHost*>(window->GetHost())->GetQWindow();
  qwindow->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(qwindow));
  HookSink sink;
  ASSERT_EQ(window->InputHook().Install(HOOK_KEY_KBMACRO, sink.hwnd(), true, true), 1);
  const QPoint at(40, 30);
  QTest::mouseClick(qwindow, Qt::BackButton, Qt::NoModifier, at);
  ASSERT_EQ(sink.seen.size(), 2u);
  EXPECT_EQ(sink.seen[0].message, WM_HOOK_KEY_MSMACRO_MSG);
  EXPECT_EQ(sink.seen[0].input, WPARAM{WM_XBUTTONDOWN});
  EXPECT_EQ(sink.seen[1].input, WPARAM{WM_XBUTTONUP});
  const MOUSEHOOKSTRUCTEX& down = sink.seen[0].mouse;
  const QPoint global = qwindow->mapToGlobal(at);
  EXPECT_EQ(down.pt.x, global.x());
  EXPECT_EQ(down.pt.y, global.y());
  EXPECT_EQ(HIWORD(down.mouseData), XBUTTON1);
  window->InputHook().Remove();
}

}  // namespace
