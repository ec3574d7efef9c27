#include "platform/message/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/message/MessageQueue.h"
#include "tests/platform/message/RecordingWindow.h"

namespace {

using platformtest::Received;
using platformtest::RecordingWindow;

constexpr UINT kOpenModal = WM_USER + 1;
constexpr UINT kWork = WM_USER + 2;

TEST(MessageLoopTest, QuitEndsNestedModalLoopsFromTheInnermostOut) {
  RecordingWindow main;
  RecordingWindow outerDialog;
  RecordingWindow innerDialog;
  std::vector<LRESULT> modalResults;
  std::vector<int> depths;
  main.React([&](const Received& r) -> LRESULT {
    if (r.msg == kOpenModal) {
      modalResults.push_back(platform::RunModalLoop(outerDialog.hwnd()));
      depths.push_back(platform::LoopDepth());
    }
    return 0;
  });
  outerDialog.React([&](const Received& r) -> LRESULT {
    if (r.msg == kOpenModal) {
      modalResults.push_back(platform::RunModalLoop(innerDialog.hwnd()));
      depths.push_back(platform::LoopDepth());
    }
    return 0;
  });
  innerDialog.React([&](const Received& r) -> LRESULT {
    if (r.msg == kWork) {
      depths.push_back(platform::LoopDepth());
      PostQuitMessage(3);
    }
    return 0;
  });
  PostMessage(main.hwnd(), kOpenModal, 0, 0);
  PostMessage(outerDialog.hwnd(), kOpenModal, 0, 0);
  PostMessage(innerDialog.hwnd(), kWork, 0, 0);
  EXPECT_EQ(platform::MessageLoop(), 3);
  EXPECT_EQ(modalResults, (std::vector<LRESULT>{0, 0}));
  EXPECT_EQ(depths, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(platform::LoopDepth(), 0);
}

TEST(MessageLoopTest, ModalLoopReturnsTheEndValueOrZeroWhenItsWindowGoes) {
  RecordingWindow dialog;
  dialog.React([&](const Received& r) -> LRESULT {
    if (r.msg == kWork) platform::EndModalLoop(dialog.hwnd(), 7);
    return 0;
  });
  PostMessage(dialog.hwnd(), kWork, 0, 0);
  EXPECT_EQ(platform::RunModalLoop(dialog.hwnd()), 7);
  EXPECT_FALSE(platform::EndModalLoop(dialog.hwnd(), 1));

  dialog.React([&](const Received& r) -> LRESULT {
    if (r.msg == kWork) DestroyWindow(dialog.hwnd());
    return 0;
  });
  PostMessage(dialog.hwnd(), kWork, 0, 0);
  EXPECT_EQ(platform::RunModalLoop(dialog.hwnd()), 0);
  EXPECT_EQ(platform::RunModalLoop(dialog.hwnd()), 0);  // no window: returns at once
}

TEST(MessageLoopTest, QuitPostedBeforeTheLoopEndsItAtOnce) {
  PostQuitMessage(9);
  EXPECT_EQ(platform::MessageLoop(), 9);
}

TEST(MessageLoopTest, ManyWorkersSendingDuringAModalLoopAreServedInOrder) {
  constexpr int kWorkers = 8;
  constexpr int kSendsEach = 200;
  RecordingWindow main;
  RecordingWindow dialog;
  std::vector<std::vector<LPARAM>> seen(kWorkers);
  int served = 0;
  dialog.React([&](const Received& r) -> LRESULT {
    if (r.msg != kWork) return 0;
    seen[r.wParam].push_back(r.lParam);
    if (++served == kWorkers * kSendsEach) platform::EndModalLoop(dialog.hwnd(), 1);
    return r.lParam + 1;
  });
  std::atomic<int> wrongResults{0};
  std::vector<std::thread> workers;
  LRESULT modalResult = -1;
  main.React([&](const Received& r) -> LRESULT {
    if (r.msg == kOpenModal) {
      for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
          for (int i = 0; i < kSendsEach; ++i) {
            if (SendMessage(dialog.hwnd(), kWork, w, i) != i + 1) ++wrongResults;
          }
        });
      }
      modalResult = platform::RunModalLoop(dialog.hwnd());
      PostQuitMessage(0);
    }
    return 0;
  });
  PostMessage(main.hwnd(), kOpenModal, 0, 0);
  platform::MessageLoop();
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(modalResult, 1);
  EXPECT_EQ(wrongResults.load(), 0);
  for (int w = 0; w < kWorkers; ++w) {
    ASSERT_EQ(seen[w].size(), size_t(kSendsEach)) << w;
    for (int i = 0; i < kSendsEach; ++i) EXPECT_EQ(seen[w][i], i);
  }
}

}  // namespace
