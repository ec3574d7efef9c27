#include "platform/message/Dispatcher.h"

#include <algorithm>

#include "platform/message/WindowMessages.h"
#include "platform/thread/WorkerThread.h"
#include "platform/timer/TimerService.h"
#include "platform/trace/DebugOutput.h"

namespace platform::detail {
namespace {

uintptr_t Key(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

}  // namespace

Dispatcher& Dispatcher::Instance() {
  static Dispatcher* dispatcher = new Dispatcher();  // lives to process exit
  return *dispatcher;
}

HWND Dispatcher::Create(const WindowDescription& description, WindowProc proc) {
  std::lock_guard lock(mutex_);
  const uintptr_t handle = ++lastHandle_;
  WindowRecord& record = windows_[handle];
  record.description = description;
  record.proc = std::make_shared<WindowProc>(std::move(proc));
  return reinterpret_cast<HWND>(handle);
}

Dispatcher::WindowRecord* Dispatcher::FindAliveLocked(HWND hwnd) {
  auto found = windows_.find(Key(hwnd));
  if (found == windows_.end() || found->second.destroying) return nullptr;
  return &found->second;
}

void Dispatcher::CompleteLocked(SendRecord& record, LRESULT result) {
  if (record.state == SendRecord::State::kDone) return;
  record.state = SendRecord::State::kDone;
  record.result = result;
  // Under mutex_: the sender cannot return, and its event cannot go away,
  // before this Set has finished.
  record.done->Set();
}

bool Dispatcher::Destroy(HWND hwnd) {
  std::shared_ptr<WindowProc> proc;
  {
    std::lock_guard lock(mutex_);
    WindowRecord* window = FindAliveLocked(hwnd);
    if (window == nullptr) return false;
    window->destroying = true;
    proc = window->proc;
    // Every send still waiting for this window completes with 0 now, also one
    // whose handler runs further down this stack.
    for (auto& running : window->running) CompleteLocked(*running, 0);
    window->running.clear();
    for (auto it = sends_.begin(); it != sends_.end();) {
      if ((*it)->hwnd == hwnd) {
        CompleteLocked(**it, 0);
        it = sends_.erase(it);
      } else {
        ++it;
      }
    }
  }
  KillWindowTimers(hwnd);
  EndModalLoopsFor(hwnd);
  (*proc)(hwnd, WM_DESTROY, 0, 0);
  {
    std::lock_guard lock(mutex_);
    windows_.erase(Key(hwnd));
  }
  (*proc)(hwnd, WM_NCDESTROY, 0, 0);
  KillWindowTimers(hwnd);  // any set during WM_DESTROY
  return true;
}

bool Dispatcher::IsAlive(HWND hwnd) {
  std::lock_guard lock(mutex_);
  return windows_.count(Key(hwnd)) != 0;
}

std::string Dispatcher::ClassName(HWND hwnd) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(Key(hwnd));
  return found == windows_.end() ? std::string() : found->second.description.className;
}

std::string Dispatcher::Title(HWND hwnd) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(Key(hwnd));
  return found == windows_.end() ? std::string() : found->second.description.title;
}

void Dispatcher::SetTitle(HWND hwnd, std::string title) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(Key(hwnd));
  if (found != windows_.end()) found->second.description.title = std::move(title);
}

bool Dispatcher::IsMessageOnly(HWND hwnd) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(Key(hwnd));
  return found != windows_.end() && found->second.description.messageOnly;
}

HWND Dispatcher::Owner(HWND hwnd) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(Key(hwnd));
  return found == windows_.end() ? nullptr : found->second.description.owner;
}

std::vector<HWND> Dispatcher::TopLevel() {
  std::lock_guard lock(mutex_);
  std::vector<HWND> result;
  for (auto& [handle, window] : windows_) {
    if (!window.destroying && !window.description.messageOnly &&
        window.description.owner == nullptr) {
      result.push_back(reinterpret_cast<HWND>(handle));
    }
  }
  return result;
}

bool Dispatcher::Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(mutex_);
    if (FindAliveLocked(hwnd) == nullptr) return false;
    posts_.push_back(Posted{hwnd, msg, wParam, lParam, {}});
  }
  WakeUiThread();
  return true;
}

void Dispatcher::PostTask(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    posts_.push_back(Posted{nullptr, 0, 0, 0, std::move(task)});
  }
  WakeUiThread();
}

LRESULT Dispatcher::Call(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<WindowProc> proc;
  {
    std::lock_guard lock(mutex_);
    WindowRecord* window = FindAliveLocked(hwnd);
    if (window == nullptr) return 0;
    proc = window->proc;
  }
  return (*proc)(hwnd, msg, wParam, lParam);
}

LRESULT Dispatcher::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (IsUiThread()) return Call(hwnd, msg, wParam, lParam);

  // One wake-up per sending thread, reused by each of its sends.
  thread_local Event done(false);
  done.Reset();
  Event* stop = CurrentStopEvent();
  auto record = std::make_shared<SendRecord>(
      SendRecord{hwnd, msg, wParam, lParam, SendRecord::State::kQueued, 0, &done, stop});
  {
    std::lock_guard lock(mutex_);
    if (FindAliveLocked(hwnd) == nullptr) return 0;
    if (stop != nullptr && stop->IsSet()) return 0;
    sends_.push_back(record);
  }
  sendSignal_.Set();
  WakeUiThread();

  bool watchStop = stop != nullptr;
  for (;;) {
    const int woken = watchStop ? Event::WaitAny({&done, stop}) : (done.Wait(), 0);
    std::lock_guard lock(mutex_);
    if (record->state == SendRecord::State::kDone) return record->result;
    if (woken == 1) {
      if (record->state == SendRecord::State::kQueued) {
        sends_.erase(std::find(sends_.begin(), sends_.end(), record));
        return 0;
      }
      watchStop = false;  // the handler runs: wait for its result
    }
  }
}

bool Dispatcher::RunOneSend() {
  std::shared_ptr<SendRecord> record;
  std::shared_ptr<WindowProc> proc;
  {
    std::lock_guard lock(mutex_);
    if (sends_.empty()) return false;
    record = sends_.front();
    sends_.pop_front();
    WindowRecord* window = FindAliveLocked(record->hwnd);
    // A stopping worker's send is not started: the worker is to end, not wait.
    if (window == nullptr || (record->senderStop != nullptr && record->senderStop->IsSet())) {
      CompleteLocked(*record, 0);
      return true;
    }
    record->state = SendRecord::State::kRunning;
    window->running.push_back(record);
    proc = window->proc;
  }
  const LRESULT result = (*proc)(record->hwnd, record->msg, record->wParam, record->lParam);
  std::lock_guard lock(mutex_);
  if (WindowRecord* window = FindAliveLocked(record->hwnd)) {
    auto& running = window->running;
    running.erase(std::remove(running.begin(), running.end(), record), running.end());
  }
  CompleteLocked(*record, result);
  return true;
}

bool Dispatcher::ServeSends() {
  bool any = false;
  while (RunOneSend()) any = true;
  return any;
}

bool Dispatcher::DispatchOne() {
  if (RunOneSend()) return true;
  Posted posted;
  {
    std::lock_guard lock(mutex_);
    if (posts_.empty()) return false;
    posted = std::move(posts_.front());
    posts_.pop_front();
  }
  if (posted.task) {
    posted.task();
  } else {
    Call(posted.hwnd, posted.msg, posted.wParam, posted.lParam);
  }
  return true;
}

bool Dispatcher::HasWork() {
  std::lock_guard lock(mutex_);
  return !sends_.empty() || !posts_.empty();
}

size_t Dispatcher::QueuedSends() {
  std::lock_guard lock(mutex_);
  return sends_.size();
}

}  // namespace platform::detail

namespace platform {

HWND CreateWindowHandle(const WindowDescription& description, WindowProc proc) {
  if (!detail::IsUiThread()) {
    DebugOutput("CreateWindowHandle: not on the UI thread, or no application object\n");
    return nullptr;
  }
  return detail::Dispatcher::Instance().Create(description, std::move(proc));
}

std::string GetWindowClass(HWND hwnd) { return detail::Dispatcher::Instance().ClassName(hwnd); }
std::string GetWindowTitle(HWND hwnd) { return detail::Dispatcher::Instance().Title(hwnd); }
void SetWindowTitle(HWND hwnd, std::string title) {
  detail::Dispatcher::Instance().SetTitle(hwnd, std::move(title));
}
bool IsMessageOnlyWindow(HWND hwnd) { return detail::Dispatcher::Instance().IsMessageOnly(hwnd); }
HWND GetWindowOwner(HWND hwnd) { return detail::Dispatcher::Instance().Owner(hwnd); }
std::vector<HWND> TopLevelWindows() { return detail::Dispatcher::Instance().TopLevel(); }

namespace {
std::atomic<HWND> g_mainWindow{nullptr};
}  // namespace

void SetMainWindow(HWND hwnd) { g_mainWindow.store(hwnd, std::memory_order_release); }
HWND GetMainWindow() { return g_mainWindow.load(std::memory_order_acquire); }

}  // namespace platform

BOOL IsWindow(HWND hwnd) { return platform::detail::Dispatcher::Instance().IsAlive(hwnd) ? 1 : 0; }

BOOL DestroyWindow(HWND hwnd) {
  if (!platform::detail::IsUiThread()) {
    DebugOutput("DestroyWindow: not on the UI thread\n");
    return 0;
  }
  return platform::detail::Dispatcher::Instance().Destroy(hwnd) ? 1 : 0;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return platform::detail::Dispatcher::Instance().Post(hwnd, msg, wParam, lParam) ? 1 : 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return platform::detail::Dispatcher::Instance().Send(hwnd, msg, wParam, lParam);
}
