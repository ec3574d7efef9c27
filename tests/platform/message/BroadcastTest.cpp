#include "platform/message/Broadcast.h"

#include <gtest/gtest.h>

#include "platform/message/MessageLoop.h"
#include "platform/message/RegisteredMessages.h"
#include "tests/platform/message/RecordingWindow.h"

namespace {

using platformtest::RecordingWindow;

struct RecordingHook : platform::BroadcastHook {
  void OnBroadcast(UINT msg, WPARAM wParam, LPARAM lParam) override {
    seen.push_back({msg, wParam, lParam});
  }
  std::vector<platformtest::Received> seen;
};

TEST(BroadcastTest, PostsToTopLevelWindowsThenHandsRegisteredIdsToTheHook) {
  RecordingWindow main({"MainWnd", "TQ580", nullptr, false});
  RecordingWindow owned({"SetWnd", "", main.hwnd(), false});
  RecordingWindow messageOnly({"audio_cpature_message_class", "", nullptr, true});
  EXPECT_EQ(platform::TopLevelWindows(), (std::vector<HWND>{main.hwnd()}));
  EXPECT_TRUE(platform::IsMessageOnlyWindow(messageOnly.hwnd()));
  EXPECT_EQ(platform::GetWindowOwner(owned.hwnd()), main.hwnd());
  EXPECT_EQ(platform::GetWindowClass(main.hwnd()), "MainWnd");
  platform::SetWindowTitle(main.hwnd(), "TQ580 main");
  EXPECT_EQ(platform::GetWindowTitle(main.hwnd()), "TQ580 main");

  RecordingHook hook;
  platform::BroadcastHook* previous = platform::SetBroadcastHook(&hook);
  const UINT activate = RegisterWindowMessageW("TQ580");
  DWORD recipients = BSM_APPLICATIONS;
  EXPECT_EQ(BroadcastSystemMessageW(BSF_POSTMESSAGE, &recipients, activate, 0, 1), 1);
  EXPECT_EQ(BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, WM_USER + 5, 2, 3), 1);
  EXPECT_EQ(BroadcastSystemMessageW(0, BSM_APPLICATIONS, activate, 0, 0), -1);
  platform::ProcessPendingMessages();
  platform::SetBroadcastHook(previous);

  EXPECT_EQ(main.messages(),
            (std::vector<platformtest::Received>{{activate, 0, 1}, {WM_USER + 5, 2, 3}}));
  EXPECT_TRUE(owned.messages().empty());
  EXPECT_TRUE(messageOnly.messages().empty());
  // Private ids never leave the process.
  EXPECT_EQ(hook.seen, (std::vector<platformtest::Received>{{activate, 0, 1}}));
}

}  // namespace
