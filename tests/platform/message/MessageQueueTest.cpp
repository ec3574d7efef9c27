#include "platform/message/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/message/Dispatcher.h"
#include "platform/message/MessageLoop.h"
#include "platform/thread/WorkerThread.h"
#include "tests/platform/message/RecordingWindow.h"

namespace {

using platformtest::Received;
using platformtest::RecordingWindow;

constexpr UINT kTestMsg = WM_USER + 7;

// Blocks the UI thread until some thread has queued a send.
void WaitForQueuedSends(size_t count) {
  auto& dispatcher = platform::detail::Dispatcher::Instance();
  while (dispatcher.QueuedSends() < count) dispatcher.SendSignal().Wait();
}
void WaitForQueuedSend() { WaitForQueuedSends(1); }

TEST(MessageQueueTest, PostsArriveInOrderAndOnlyOnTheUiThread) {
  RecordingWindow window;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) PostMessage(window.hwnd(), kTestMsg, i, -i);
  });
  worker.join();
  PostMessage(window.hwnd(), kTestMsg + 1, 0, 0);
  EXPECT_TRUE(window.messages().empty());
  platform::ProcessPendingMessages();
  ASSERT_EQ(window.messages().size(), 101u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(window.messages()[i], (Received{kTestMsg, WPARAM(i), LPARAM(-i)}));
  }
  EXPECT_EQ(window.messages().back().msg, kTestMsg + 1);
}

TEST(MessageQueueTest, SendOnTheUiThreadIsADirectCall) {
  RecordingWindow window;
  window.React([](const Received& r) { return LRESULT(r.wParam * 2); });
  EXPECT_EQ(SendMessage(window.hwnd(), kTestMsg, 21, 0), 42);
  EXPECT_EQ(window.messages().size(), 1u);
}

TEST(MessageQueueTest, SendFromAWorkerReturnsTheHandlersResult) {
  RecordingWindow window;
  window.React([](const Received& r) { return LRESULT(r.lParam + 1); });
  LRESULT result = 0;
  std::thread worker([&] { result = SendMessage(window.hwnd(), kTestMsg, 0, 41); });
  WaitForQueuedSend();
  platform::ProcessPendingMessages();
  worker.join();
  EXPECT_EQ(result, 42);
}

TEST(MessageQueueTest, SentMessagesAreServedBeforePostedOnes) {
  RecordingWindow window;
  PostMessage(window.hwnd(), kTestMsg, 1, 0);
  std::thread worker([&] { SendMessage(window.hwnd(), kTestMsg, 2, 0); });
  WaitForQueuedSend();
  platform::ProcessPendingMessages();
  worker.join();
  ASSERT_EQ(window.messages().size(), 2u);
  EXPECT_EQ(window.messages()[0].wParam, 2u);
  EXPECT_EQ(window.messages()[1].wParam, 1u);
}

TEST(MessageQueueTest, DestroyedWindowsTakeNothingAndHandlesAreNotReused) {
  RecordingWindow window;
  HWND hwnd = window.hwnd();
  PostMessage(hwnd, kTestMsg, 1, 0);  // queued before the destruction: dropped
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessage(hwnd, kTestMsg, 2, 0));
  EXPECT_EQ(SendMessage(hwnd, kTestMsg, 3, 0), 0);
  LRESULT fromWorker = -1;
  std::thread worker([&] { fromWorker = SendMessage(hwnd, kTestMsg, 4, 0); });
  worker.join();
  EXPECT_EQ(fromWorker, 0);
  platform::ProcessPendingMessages();
  EXPECT_EQ(window.ids(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  RecordingWindow next;
  EXPECT_NE(next.hwnd(), hwnd);
  EXPECT_FALSE(IsWindow(nullptr));
}

TEST(MessageQueueTest, InsideWmDestroyTheWindowTakesNoMoreMessages) {
  RecordingWindow window;
  HWND hwnd = window.hwnd();
  struct Seen {
    bool isWindow = false;
    LRESULT sent = -1;
    BOOL posted = -1;
  } seen;
  window.React([&](const Received& r) -> LRESULT {
    if (r.msg == WM_DESTROY) {
      seen.isWindow = IsWindow(hwnd);
      seen.sent = SendMessage(hwnd, kTestMsg, 0, 0);
      seen.posted = PostMessage(hwnd, kTestMsg, 0, 0);
    }
    return 1;
  });
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_FALSE(DestroyWindow(hwnd));
  platform::ProcessPendingMessages();
  EXPECT_TRUE(seen.isWindow);
  EXPECT_EQ(seen.sent, 0);
  EXPECT_FALSE(seen.posted);
  EXPECT_EQ(window.ids(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST(MessageQueueTest, WaitingSendsCompleteWithZeroWhenTheWindowIsDestroyed) {
  RecordingWindow window;
  window.React([](const Received&) { return LRESULT(5); });
  constexpr int kSenders = 4;
  std::atomic<int> returned{0};
  std::vector<LRESULT> results(kSenders, -1);
  std::vector<std::thread> senders;
  for (int i = 0; i < kSenders; ++i) {
    senders.emplace_back([&, i] {
      results[i] = SendMessage(window.hwnd(), kTestMsg, i, 0);
      ++returned;
    });
  }
  WaitForQueuedSends(kSenders);
  EXPECT_EQ(returned.load(), 0);
  DestroyWindow(window.hwnd());
  for (auto& sender : senders) sender.join();
  for (LRESULT result : results) EXPECT_EQ(result, 0);
  EXPECT_EQ(window.Count(kTestMsg), 0u);
}

}  // namespace
