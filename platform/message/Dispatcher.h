#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message/Window.h"
#include "platform/sync/Event.h"

// Inside the message layer only: the window table and the queues of posted
// and sent messages, guarded by one mutex of our own so every hand-off between
// threads is visible to ThreadSanitizer. The Qt side (waking the UI thread,
// loops) lives in MessageLoop.cpp.

namespace platform::detail {

class Dispatcher {
 public:
  static Dispatcher& Instance();

  HWND Create(const WindowDescription& description, WindowProc proc);
  bool Destroy(HWND hwnd);
  bool IsAlive(HWND hwnd);
  std::string ClassName(HWND hwnd);
  std::string Title(HWND hwnd);
  void SetTitle(HWND hwnd, std::string title);
  bool IsMessageOnly(HWND hwnd);
  HWND Owner(HWND hwnd);
  std::vector<HWND> TopLevel();

  bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Runs the task on the UI thread, in order with posted messages.
  void PostTask(std::function<void()> task);
  LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Calls the procedure on the UI thread now; 0 when the window is not alive.
  LRESULT Call(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // UI thread: runs every waiting send; returns whether any ran.
  bool ServeSends();
  // UI thread: runs one waiting item, sends before posts; false when none.
  bool DispatchOne();
  bool HasWork();
  size_t QueuedSends();

  // Set whenever a send is queued; the UI thread waits on it while it joins.
  Event& SendSignal() { return sendSignal_; }

 private:
  struct SendRecord {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    enum class State { kQueued, kRunning, kDone } state = State::kQueued;
    LRESULT result = 0;
    Event* done;        // the sender's wake-up, set under mutex_ when state becomes kDone
    Event* senderStop;  // the sending worker's stop event, or null
  };
  struct Posted {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::function<void()> task;
  };
  struct WindowRecord {
    WindowDescription description;
    std::shared_ptr<WindowProc> proc;
    bool destroying = false;
    std::vector<std::shared_ptr<SendRecord>> running;
  };

  Dispatcher() = default;
  WindowRecord* FindAliveLocked(HWND hwnd);
  void CompleteLocked(SendRecord& record, LRESULT result);
  bool RunOneSend();

  std::mutex mutex_;
  std::map<uintptr_t, WindowRecord> windows_;
  uintptr_t lastHandle_ = 0x10000;
  std::deque<std::shared_ptr<SendRecord>> sends_;
  std::deque<Posted> posts_;
  Event sendSignal_{false};
};

// Implemented by MessageLoop.cpp.
bool IsUiThread();
void WakeUiThread();
// Creates the Qt side on the application object's thread, once that exists.
void EnsureMessagePump();
// Ends the modal loops running for a window being destroyed.
void EndModalLoopsFor(HWND hwnd);

}  // namespace platform::detail
