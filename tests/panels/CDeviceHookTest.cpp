// The input hook over a fake capture: which message each mode sends, what is
// kept from the system, and how installs replace each other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "panels/CDeviceHook.h"
#include "platform/input/FakeCapture.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/message/Window.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::input::FakeCaptureState;

struct Received {
  std::string name;
  WPARAM wParam;
  KBDLLHOOKSTRUCT key;
  MOUSEHOOKSTRUCTEX mouse;
};

class CDeviceHookTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::input::SetInputCaptureFactory(platform::input::FakeCaptureFactory(&fake));
    target = MakeTarget(received);
  }
  void TearDown() override {
    hook.reset();
    platform::input::SetInputCaptureFactory(previous_);
    ::DestroyWindow(target);
  }

  HWND MakeTarget(std::vector<Received>& into) {
    platform::WindowDescription description;
    description.className = "HookTarget";
    description.messageOnly = true;
    return platform::CreateWindowHandle(description, [&into, this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      const auto name = platform::RegisteredMessageName(msg);
      if (!name || name->rfind("WM_HOOK_", 0) != 0) return 0;
      Received r{*name, w, {}, {}};
      // The record is read during the call, as the receivers do.
      if (name->find("MSMACRO") != std::string::npos)
        r.mouse = *reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(l);
      else
        r.key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(l);
      into.push_back(r);
      if (onMessage) onMessage();
      return 0;
    });
  }

  static KBDLLHOOKSTRUCT Key(DWORD vk, DWORD scan) { return {vk, scan, 0, 0, 0}; }
  static MOUSEHOOKSTRUCTEX Button(int x, int y) {
    MOUSEHOOKSTRUCTEX record;
    record.pt = {x, y};
    return record;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Received& r : received) names.push_back(r.name);
    return names;
  }

  FakeCaptureState fake;
  std::unique_ptr<CDeviceHook> hook = std::make_unique<CDeviceHook>();
  HWND target = nullptr;
  std::vector<Received> received;
  std::function<void()> onMessage;

 private:
  platform::input::InputCaptureFactory previous_;
};

TEST_F(CDeviceHookTest, EachModeSendsItsKeyMessageAndKeepsTheKey) {
  struct Case {
    int mode;
    const char* message;  // nullptr: nothing is sent
  };
  const Case cases[] = {
      {1, "WM_HOOK_KEY_SINGLEKEY_MSG"},
      {2, "WM_HOOK_KEY_HITKEY_MSG"},
      {4, "WM_HOOK_KEY_KBMACRO_MSG"},
      {8, "WM_HOOK_KEY_KBMACROPREVIOUS_MSG"},
      {16, "WM_HOOK_KEY_KBMACROLATER_MSG"},
      {32, "WM_HOOK_KEY_KBMACROSINGLE_MSG"},
      {64, nullptr},
      {256, "WM_HOOK_MOU_SINGLEKEY_MSG"},
      {512, "WM_HOOK_MOU_HITKEY_MSG"},
      {1024, "WM_HOOK_MOU_KBMACRO_MSG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    received.clear();
    ASSERT_EQ(hook->Install(c.mode, target, true, true), 1);
    EXPECT_EQ(fake.Key(WM_KEYDOWN, Key(0x41, 0x1E)), 1) << "A is kept from the system";
    EXPECT_EQ(fake.Key(WM_KEYUP, Key(0x41, 0x1E)), 1);
    if (!c.message) {
      EXPECT_TRUE(received.empty());
      continue;
    }
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].name, c.message);
    EXPECT_EQ(received[0].wParam, WM_KEYDOWN);
    EXPECT_EQ(received[0].key.scanCode, 0x1Eu);
    EXPECT_EQ(received[1].wParam, WM_KEYUP);
  }
}

TEST_F(CDeviceHookTest, LockKeysAreReportedAndPassed) {
  ASSERT_EQ(hook->Install(HOOK_KEY_KBMACRO, target, true, true), 1);
  for (const DWORD vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
    received.clear();
    EXPECT_EQ(fake.Key(WM_KEYDOWN, Key(vk, 0x3A)), 0) << vk;
    ASSERT_EQ(received.size(), 1u) << vk;
    EXPECT_EQ(received[0].key.vkCode, vk);
  }
  hook->Install(64, target, true, true);
  EXPECT_EQ(fake.Key(WM_KEYDOWN, Key(VK_CAPITAL, 0x3A)), 0);
  EXPECT_EQ(fake.Key(WM_KEYDOWN, Key(0, 0)), 1) << "an unknown key is kept too";
}

TEST_F(CDeviceHookTest, TheMouseHalfSendsOnlyInTheMacroModesAndNeverKeepsAButton) {
  struct Case {
    int mode;
    const char* message;
  };
  const Case cases[] = {
      {1, nullptr},
      {2, nullptr},
      {4, "WM_HOOK_KEY_MSMACRO_MSG"},
      {8, "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
      {16, "WM_HOOK_KEY_MSMACROLATER_MSG"},
      {32, "WM_HOOK_KEY_MSMACROSINGLE_MSG"},
      {64, nullptr},
      {256, nullptr},
      {1024, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    received.clear();
    ASSERT_EQ(hook->Install(c.mode, target, true, true), 1);
    MOUSEHOOKSTRUCTEX record = Button(120, 340);
    record.mouseData = XBUTTON2 << 16;
    ASSERT_TRUE(fake.Mouse(WM_XBUTTONDOWN, record));
    if (!c.message) {
      EXPECT_TRUE(received.empty());
      continue;
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, c.message);
    EXPECT_EQ(received[0].wParam, WM_XBUTTONDOWN);
    EXPECT_EQ(received[0].mouse.pt.x, 120);
    EXPECT_EQ(received[0].mouse.pt.y, 340);
    EXPECT_EQ(HIWORD(received[0].mouse.mouseData), XBUTTON2);
  }
}

TEST_F(CDeviceHookTest, ANewInstallStopsWhatRanAndStartsBothHalvesAgain) {
  ASSERT_EQ(hook->Install(HOOK_KEY_KBMACRO, target, true, true), 1);
  ASSERT_EQ(hook->Install(HOOK_KEY_SINGLEKEY, target, true, true), 1);
  EXPECT_EQ(fake.made, 2);
  EXPECT_EQ(fake.keyboardStarts, 2);
  EXPECT_EQ(fake.mouseStarts, 2);
  EXPECT_EQ(fake.stops, 1);
  EXPECT_EQ(fake.destroyed, 1);
  EXPECT_EQ(CDeviceHook::GetMode(), HOOK_KEY_SINGLEKEY);
  EXPECT_TRUE(CDeviceHook::IsKeyboardHookOn());
  EXPECT_TRUE(CDeviceHook::IsLibraryHookOn());
  fake.Key(WM_KEYDOWN, Key(0x41, 0x1E));
  EXPECT_THAT(Names(), testing::ElementsAre("WM_HOOK_KEY_SINGLEKEY_MSG"));

  // Only the keyboard half asked for: no mouse half runs.
  ASSERT_EQ(hook->Install(HOOK_KEY_KBMACRO, target, true, false), 1);
  EXPECT_FALSE(fake.Mouse(WM_LBUTTONDOWN, Button(0, 0)));
  EXPECT_FALSE(CDeviceHook::IsLibraryHookOn());
}

TEST_F(CDeviceHookTest, AFailedKeyboardStartKeepsModeAndTargetAndStartsNoMouseHalf) {
  ASSERT_EQ(hook->Install(HOOK_KEY_KBMACRO, target, true, true), 1);
  std::vector<Received> other;
  HWND otherTarget = MakeTarget(other);
  fake.failKeyboard = true;
  EXPECT_EQ(hook->Install(HOOK_KEY_SINGLEKEY, otherTarget, true, true), 0);
  EXPECT_EQ(CDeviceHook::GetMode(), HOOK_KEY_KBMACRO);
  EXPECT_EQ(CDeviceHook::GetTarget(), target);
  EXPECT_FALSE(fake.keyboard);
  EXPECT_FALSE(fake.mouse) << "no mouse half after a failed keyboard start";
  EXPECT_EQ(fake.mouseStarts, 1);
  EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
  EXPECT_EQ(hook->Remove(), 0) << "nothing runs any more";
  ::DestroyWindow(otherTarget);
}

TEST_F(CDeviceHookTest, RemoveStopsBothHalvesOnce) {
  EXPECT_EQ(hook->Remove(), 0) << "nothing installed";
  ASSERT_EQ(hook->Install(HOOK_KEY_KBMACRO, target, true, true), 1);
  EXPECT_EQ(hook->Remove(), 1);
  EXPECT_EQ(hook->Remove(), 0);
  EXPECT_FALSE(fake.keyboard);
  EXPECT_FALSE(fake.mouse);
  EXPECT_EQ(fake.destroyed, 1);
  EXPECT_EQ(fake.Key(WM_KEYDOWN, Key(0x41, 0x1E)), 0) << "keys pass again";

  ASSERT_EQ(hook->Install(HOOK_KEY_KBMACRO, target, false, true), 1);
  EXPECT_EQ(hook->Remove(), 0) << "only the mouse half ran";
  EXPECT_FALSE(fake.mouse);
}

TEST_F(CDeviceHookTest, TheDestructorRemovesTheHook) {
  ASSERT_EQ(hook->Install(HOOK_KEY_KBMACRO, target, true, true), 1);
  hook.reset();
  EXPECT_FALSE(fake.keyboard);
  EXPECT_EQ(fake.destroyed, 1);
}

TEST_F(CDeviceHookTest, AHandlerMayRemoveTheHookThatCalledIt) {
  ASSERT_EQ(hook->Install(HOOK_KEY_SINGLEKEY, target, true, true), 1);
  onMessage = [&] { EXPECT_EQ(hook->Remove(), 1); };
  EXPECT_EQ(fake.Key(WM_KEYDOWN, Key(0x41, 0x1E)), 1);
  EXPECT_EQ(fake.destroyed, 0) << "the capture outlives the call that stopped it";
  onMessage = nullptr;
  EXPECT_EQ(fake.Key(WM_KEYDOWN, Key(0x42, 0x30)), 0);
  EXPECT_EQ(received.size(), 1u);
  hook->Install(HOOK_KEY_SINGLEKEY, target, true, true);
  EXPECT_EQ(fake.destroyed, 1);
}

TEST_F(CDeviceHookTest, InstallOffTheUiThreadIsRefused) {
  testsupport::TraceCapture trace;
  int result = -1;
  std::thread([&] { result = hook->Install(HOOK_KEY_KBMACRO, target, true, true); }).join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(fake.made, 0);
  EXPECT_TRUE(trace.Contains("off the UI thread"));
}

}  // namespace
