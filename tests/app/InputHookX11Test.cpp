// The input hook on a real X server (Xvfb) with the program's main window:
// keys and buttons typed with xdotool reach the hook's target window as hook
// records, another program gets no key while keys are captured, and gets them
// again once the hook is removed, the window hidden, or the handler stalled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include "platform/input/KeyboardGrab.h"
#include "platform/input/XRecordCapture.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/HookSink.h"
#include "tests/app/SecondXClient.h"

namespace {

using apptest::MainWindowFixture;

void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

class InputHookX11Test : public MainWindowFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") {
      GTEST_SKIP() << "needs an X server";
    }
    MainWindowFixture::SetUp();
    Create(false);  // the real clock: the X server and the grab's bound run on it
    ASSERT_TRUE(other.IsOpen());
  }
  void TearDown() override {
    if (window) window->InputHook().Remove();
    platform::input::KeyboardGrab::SetBoundMs(platform::input::kGrabBoundMs);
    MainWindowFixture::TearDown();
  }
  // Captures for the sink window, as the window's own recordings start them.
  int Install(int mode) { return window->InputHook().Install(mode, sink.hwnd(), true, true); }

  bool WaitForSeen(size_t count, int ms = 3000) {
    return QTest::qWaitFor([&] { return sink.seen.size() >= count; }, ms);
  }
  void Settle() { QTest::qWait(150); }

  apptest::HookSink sink;
  std::vector<apptest::HookMessage>& seen() { return sink.seen; }
  SecondXClient other;
};

TEST_F(InputHookX11Test, AKeyIsOneDownAndOneUpWithItsScanCode) {
  ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
  EXPECT_TRUE(CDeviceHook::IsGlobalCapture());
  other.Focus();
  Xdotool("key a");
  ASSERT_TRUE(WaitForSeen(2));
  Settle();
  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(seen()[0].message, WM_HOOK_KEY_KBMACRO_MSG);
  EXPECT_EQ(seen()[0].input, WM_KEYDOWN);
  EXPECT_EQ(seen()[0].key.scanCode, 0x1Eu);
  EXPECT_EQ(seen()[0].key.vkCode, 0x41u);
  EXPECT_EQ(seen()[0].key.flags, 0u);
  EXPECT_EQ(seen()[1].input, WM_KEYUP);
  EXPECT_EQ(seen()[1].key.flags, LLKHF_UP);
  EXPECT_EQ(other.TakeKeyPresses(200), 0) << "another program got a captured key";
}

TEST_F(InputHookX11Test, AHeldKeyRepeatsItsDownAndEndsWithOneUp) {
  ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
  Xdotool("keydown b");
  QTest::qWait(1200);  // past the server's repeat delay
  Xdotool("keyup b");
  ASSERT_TRUE(WaitForSeen(3));
  Settle();
  int downs = 0;
  int ups = 0;
  for (const apptest::HookMessage& s : seen()) {
    EXPECT_EQ(s.key.scanCode, 0x30u);
    (s.input == WM_KEYDOWN ? downs : ups) += 1;
  }
  EXPECT_GE(downs, 2);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(seen().back().input, WPARAM{WM_KEYUP});
}

TEST_F(InputHookX11Test, ButtonsReachTheHookTargetWithTheirData) {
  ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
  Xdotool("mousemove 300 200 click 8");
  ASSERT_TRUE(WaitForSeen(2));
  Xdotool("click 9 click 4");
  ASSERT_TRUE(WaitForSeen(5));
  Settle();
  ASSERT_EQ(seen().size(), 5u);
  EXPECT_EQ(seen()[0].message, WM_HOOK_KEY_MSMACRO_MSG);
  EXPECT_EQ(seen()[0].input, WM_XBUTTONDOWN);
  EXPECT_EQ(HIWORD(seen()[0].mouse.mouseData), XBUTTON1);
  EXPECT_EQ(seen()[0].mouse.pt.x, 300);
  EXPECT_EQ(seen()[0].mouse.pt.y, 200);
  EXPECT_EQ(seen()[1].input, WM_XBUTTONUP);
  EXPECT_EQ(HIWORD(seen()[2].mouse.mouseData), XBUTTON2);
  EXPECT_EQ(seen()[4].input, WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<int16_t>(HIWORD(seen()[4].mouse.mouseData)), 120);

  // Key capture (mode 1) sends no mouse message.
  seen().clear();
  ASSERT_EQ(Install(HOOK_KEY_SINGLEKEY), 1);
  Xdotool("click 8");
  Settle();
  EXPECT_TRUE(seen().empty());
}

TEST_F(InputHookX11Test, AnotherProgramGetsKeysOnlyWhileNoHookRuns) {
  other.Focus();
  Xdotool("key c");
  ASSERT_EQ(other.TakeKeyPresses(1000), 1) << "the other program takes keys to begin with";

  struct Way {
    const char* name;
    std::function<void()> end;
  };
  const Way ways[] = {
      {"Remove", [this] { window->InputHook().Remove(); }},
      {"hidden by the close button",
       [this] {
         window->ShowWindow(true, false);
         Click("closebtn");
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
    other.Focus();  // also while the other program is active
    Xdotool("key c");
    EXPECT_TRUE(WaitForSeen(seen().size() + 2));
    EXPECT_EQ(other.TakeKeyPresses(300), 0);
    way.end();
    seen().clear();
    other.Focus();
    Xdotool("key c");
    EXPECT_EQ(other.TakeKeyPresses(1000), 1);
    Settle();
    EXPECT_TRUE(seen().empty()) << "no hook message after the hook went";
  }
}

TEST_F(InputHookX11Test, CapsLockStillTogglesUnderTheGrab) {
  ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
  const unsigned before = other.LockedModifiers() & 2;
  Xdotool("key Caps_Lock");
  ASSERT_TRUE(WaitForSeen(2));
  EXPECT_EQ(seen()[0].key.vkCode, VK_CAPITAL);
  EXPECT_NE(other.LockedModifiers() & 2, before);
  Xdotool("key Caps_Lock");
  ASSERT_TRUE(WaitForSeen(4));
  EXPECT_EQ(other.LockedModifiers() & 2, before);
}

// A handler that does not return must not stall the desktop's typing: the
// grab ends when a key has waited the bound, while the handler still runs.
TEST_F(InputHookX11Test, AStalledHandlerReleasesTheGrabAfterTheBound) {
  platform::input::KeyboardGrab::SetBoundMs(300);
  ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
  int reachedInHandler = 0;
  sink.during = [&](const apptest::HookMessage&) {
    sink.during = nullptr;
    // The UI thread is stuck here; another program types meanwhile.
    for (int attempt = 0; attempt < 20 && reachedInHandler == 0; ++attempt) {
      other.Focus();
      Xdotool("key c");
      reachedInHandler = other.TakeKeyPresses(200);
    }
  };
  other.Focus();
  Xdotool("key a");
  ASSERT_TRUE(WaitForSeen(1));
  EXPECT_GE(reachedInHandler, 1) << "the grab outlived the bound";
  EXPECT_TRUE(trace.Contains("the keyboard grab is released"));
  // The captured keys are still reported once the handler returns.
  EXPECT_TRUE(WaitForSeen(2));
}

TEST_F(InputHookX11Test, TheTraceOfACaptureHoldsNoKeyData) {
  ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
  Xdotool("type q7");
  ASSERT_TRUE(WaitForSeen(4));
  window->InputHook().Remove();
  for (const std::string& record : trace.records()) {
    for (const char* key : {"0x10", "0x08", "16", "24", "q", "7"})
      EXPECT_EQ(record.find(std::string("key ") + key), std::string::npos) << record;
    EXPECT_EQ(record.find("scan"), std::string::npos) << record;
  }
}

// A private X server for one test, ended at will.
class PrivateXServer {
 public:
  // On a display number of its own (servers picking free numbers side by
  // side can race for one), tried until one takes clients. It never resets:
  // a reset after the probing client left would refuse the next one.
  explicit PrivateXServer(const char* extraArgument = nullptr, const char* extraValue = nullptr) {
    for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
      const std::string display = ":" + std::to_string(3000 + getpid() % 20000 + attempt * 20000);
      pid_ = fork();
      if (pid_ == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
               "640x480x24", extraArgument, extraValue, static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int wait = 0; wait < 100 && display_.empty(); ++wait) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // the number was taken
          pid_ = -1;
          break;
        }
        if (OwnsLock(display) && CanConnectToDisplay(display))
          display_ = display;
        else
          usleep(50 * 1000);
      }
      if (display_.empty()) End();
    }
  }
  ~PrivateXServer() { End(); }
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);  // the server removes its lock and socket
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  // The server's lock file names this server, not another on the number.
  bool OwnsLock(const std::string& display) const {
    std::ifstream lock("/tmp/.X" + display.substr(1) + "-lock");
    long pid = 0;
    return lock >> pid && pid == pid_;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// The server going away in the middle of a capture stops the capture; the
// program lives on (Xlib would end the process).
TEST_F(InputHookX11Test, ALostServerStopsTheCaptureAndTheProgramLives) {
  PrivateXServer server;
  ASSERT_FALSE(server.display().empty());
  std::string reason;
  auto capture = platform::input::XRecordCapture::Open(server.display(), &reason);
  ASSERT_TRUE(capture) << reason;
  int keys = 0;
  ASSERT_TRUE(capture->StartKeyboard([&](int, WPARAM, KBDLLHOOKSTRUCT&) -> LRESULT {
    ++keys;
    return 1;
  }));
  server.End();
  // Seen on the recording's connection and on the grab's.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return trace.Count("connection to the X server was lost") >= 2; }, 3000));
  EXPECT_FALSE(capture->Stop()) << "already stopped by the loss";
  capture.reset();
  EXPECT_EQ(keys, 0);
}

TEST_F(InputHookX11Test, AServerWithoutRecordGivesNoGlobalCapture) {
  PrivateXServer server("-extension", "RECORD");
  ASSERT_FALSE(server.display().empty());
  std::string reason;
  EXPECT_FALSE(platform::input::XRecordCapture::Open(server.display(), &reason));
  EXPECT_EQ(reason, "the X server has no RECORD extension");
}

// Another client holds the keyboard: the capture still reports every key,
// says once why other programs still get them, and the program's own
// windows are still shielded by the event filter.
TEST_F(InputHookX11Test, ARefusedGrabStillReports) {
  ASSERT_TRUE(other.GrabKeyboard());
  ASSERT_EQ(Install(HOOK_KEY_KBMACRO), 1);
  EXPECT_EQ(trace.Count("the keyboard grab failed (another client holds the keyboard)"), 1u);
  Xdotool("key a");
  EXPECT_TRUE(WaitForSeen(2));
  EXPECT_EQ(seen()[0].key.scanCode, 0x1Eu);
  EXPECT_EQ(other.TakeKeyPresses(500), 1) << "the grabbing client keeps its keys";
  other.UngrabKeyboard();
}

}  // namespace
