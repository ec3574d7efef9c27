#include "platform/thread/WorkerThread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>

#include "platform/message/Dispatcher.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/sync/SleepFor.h"
#include "tests/platform/message/RecordingWindow.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::Event;
using platform::WorkerThread;
using platformtest::Received;
using platformtest::RecordingWindow;

constexpr UINT kArrived = 0xC12;

TEST(WorkerThreadTest, StopsCooperativelyWithinItsBound) {
  WorkerThread thread;
  char name[16] = {};
  Event named(true);
  ASSERT_TRUE(thread.Start("DeviceScanThreadProcLong", [&] {
    pthread_getname_np(pthread_self(), name, sizeof name);
    named.Set();
    while (platform::SleepFor(1, platform::CurrentStopEvent())) {
    }
  }));
  named.Wait();
  EXPECT_STREQ(name, "DeviceScanThrea");
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_FALSE(thread.Start("again", [] {}));
  thread.RequestStop();
  EXPECT_TRUE(thread.JoinFor(1000));
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(thread.JoinFor(1000));
}

TEST(WorkerThreadTest, UsesTheStopEventItIsGiven) {
  Event slotStop(true);
  WorkerThread thread;
  Event* seen = nullptr;
  thread.Start(
      "slot", [&] { seen = platform::CurrentStopEvent(); }, &slotStop);
  EXPECT_TRUE(thread.JoinFor(1000));
  EXPECT_EQ(seen, &slotStop);
  EXPECT_EQ(&thread.StopEvent(), &slotStop);
  EXPECT_EQ(platform::CurrentStopEvent(), nullptr);
}

TEST(WorkerThreadTest, AMissedBoundIsReportedAndTheJoinGoesOn) {
  testsupport::TraceCapture trace;
  Event release(true);
  WorkerThread thread;
  thread.Start("stubborn", [&] { release.Wait(); });  // ignores its stop event
  thread.RequestStop();
  bool reported = false;
  EXPECT_FALSE(thread.JoinFor(20, [&] {
    reported = true;
    release.Set();
  }));
  EXPECT_TRUE(reported);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(trace.Contains("stubborn"));
}

TEST(WorkerThreadTest, TheUiThreadServesSendsWhileItJoins) {
  RecordingWindow window;
  window.React([](const Received& r) { return LRESULT(r.wParam + 100); });
  WorkerThread thread;
  std::vector<LRESULT> results;
  thread.Start("sender", [&] {
    for (WPARAM i = 0; i < 3; ++i) results.push_back(SendMessage(window.hwnd(), kArrived, i, 0));
  });
  EXPECT_TRUE(thread.JoinFor(5000));
  EXPECT_EQ(results, (std::vector<LRESULT>{100, 101, 102}));
  EXPECT_EQ(window.Count(kArrived), 3u);
}

// The discovery thread reports each arrival with a blocking send. When the
// window is destroyed meanwhile, its WM_DESTROY handler stops and joins the
// thread: the waiting send must complete with 0 so the join ends at once.
TEST(WorkerThreadTest, WorkerBlockedInASendDoesNotHoldUpTheDestroyJoin) {
  RecordingWindow window;
  WorkerThread discovery;
  std::atomic<int> sends{0};
  std::vector<LRESULT> results;
  Event firstSendQueued(true);
  discovery.Start("discovery", [&] {
    while (!platform::CurrentStopEvent()->IsSet()) {
      ++sends;
      firstSendQueued.Set();
      results.push_back(SendMessage(window.hwnd(), kArrived, 0, 0));
    }
  });
  bool joinedInBound = false;
  window.React([&](const Received& r) -> LRESULT {
    if (r.msg == WM_DESTROY) {
      discovery.RequestStop();
      joinedInBound = discovery.JoinFor(1000);
    }
    return 1;
  });
  firstSendQueued.Wait();
  DestroyWindow(window.hwnd());
  EXPECT_TRUE(joinedInBound);
  EXPECT_EQ(window.Count(kArrived), 0u);
  ASSERT_FALSE(results.empty());
  for (LRESULT result : results) EXPECT_EQ(result, 0);
}

TEST(WorkerThreadTest, ASendFromAStoppedThreadReturnsZeroUnlessItsHandlerStarted) {
  RecordingWindow window;
  window.React([](const Received&) { return LRESULT(1); });
  WorkerThread thread;
  Event queued(true);
  LRESULT result = -1;
  thread.Start("stopped sender", [&] {
    queued.Set();
    result = SendMessage(window.hwnd(), kArrived, 0, 0);
    // Stop already set: returns 0 without queuing.
    if (SendMessage(window.hwnd(), kArrived, 1, 0) != 0) result = -2;
  });
  queued.Wait();
  // Not served: the UI thread neither runs a loop nor joins yet.
  while (platform::detail::Dispatcher::Instance().QueuedSends() == 0) {
    platform::detail::Dispatcher::Instance().SendSignal().Wait(10);
  }
  thread.RequestStop();
  EXPECT_TRUE(thread.JoinFor(1000));
  EXPECT_EQ(result, 0);
  platform::ProcessPendingMessages();
  EXPECT_EQ(window.Count(kArrived), 0u);
}

}  // namespace

namespace {

// The arrival handler runs a modal loop (a message box) and the window is
// destroyed inside it: the worker waiting for that handler is released with 0,
// so WM_DESTROY can join it although the handler is still on the stack.
TEST(WorkerThreadTest, DestroyReleasesASenderWhoseHandlerIsStillRunning) {
  constexpr UINT kClose = WM_USER + 3;
  RecordingWindow window;
  RecordingWindow messageBox;
  WorkerThread discovery;
  LRESULT sent = -1;
  discovery.Start("discovery", [&] { sent = SendMessage(window.hwnd(), kArrived, 0, 0); });
  bool joinedInBound = false;
  LRESULT modalResult = -1;
  window.React([&](const Received& r) -> LRESULT {
    if (r.msg == kArrived) {
      PostMessage(messageBox.hwnd(), kClose, 0, 0);
      modalResult = platform::RunModalLoop(messageBox.hwnd());
      return 7;
    }
    if (r.msg == WM_DESTROY) {
      discovery.RequestStop();
      joinedInBound = discovery.JoinFor(1000);
    }
    return 0;
  });
  messageBox.React([&](const Received& r) -> LRESULT {
    if (r.msg == kClose) {
      DestroyWindow(window.hwnd());
      platform::EndModalLoop(messageBox.hwnd(), 1);
    }
    return 0;
  });
  // Serve the arrival; everything else happens inside its handler.
  platform::detail::Dispatcher::Instance().SendSignal().Wait();
  platform::ProcessPendingMessages();
  EXPECT_TRUE(joinedInBound);
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(modalResult, 1);
}

}  // namespace
