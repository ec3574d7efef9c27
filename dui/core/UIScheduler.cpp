#include "dui/core/UIScheduler.h"

#include <atomic>

#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"
#include "platform/timer/Timers.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

std::atomic<IUIScheduler*> installed{nullptr};
constexpr UINT kRunTasks = WM_USER + 1;

}  // namespace

IUIScheduler& CurrentUIScheduler() {
  if (IUIScheduler* scheduler = installed.load()) return *scheduler;
  // Its wake-up window ends with the application object, on the UI thread; the
  // object itself stays for whatever still asks for it afterwards.
  static CPlatformScheduler* scheduler = [] {
    auto* made = new CPlatformScheduler;
    platform::RunAtApplicationEnd([made] { made->Release(); });
    return made;
  }();
  return *scheduler;
}

IUIScheduler* SetUIScheduler(IUIScheduler* scheduler) { return installed.exchange(scheduler); }

CPlatformScheduler::CPlatformScheduler() : uiThread_(std::this_thread::get_id()) {
  platform::WindowDescription description;
  description.className = "DuiSchedulerWnd";
  description.messageOnly = true;
  wakeWindow_ = platform::CreateWindowHandle(description, [this](HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == kRunTasks) RunTasks();
    return LRESULT{0};
  });
  if (!wakeWindow_) DebugOutput("skin: scheduler made outside the UI thread; tasks will not run\n");
}

CPlatformScheduler::~CPlatformScheduler() { Release(); }

void CPlatformScheduler::Release() {
  platform::KillControlTimers(this);
  const HWND wake = wakeWindow_.exchange(nullptr);
  if (wake && IsUIThread()) DestroyWindow(wake);
}

bool CPlatformScheduler::IsUIThread() const { return std::this_thread::get_id() == uiThread_; }

void CPlatformScheduler::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (wakePosted_) return;
    wakePosted_ = true;
  }
  PostMessage(wakeWindow_, kRunTasks, 0, 0);
}

void CPlatformScheduler::RunTasks() {
  // Tasks posted by a running task wait for the next wake-up, after messages
  // posted meanwhile.
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
    wakePosted_ = false;
  }
  for (auto& task : tasks) task();
}

IUIScheduler::TimerHandle CPlatformScheduler::StartTimer(uint32_t elapseMs,
                                                         std::function<void()> tick) {
  const TimerHandle handle = nextTimer_++;
  platform::SetControlTimer(this, static_cast<UINT_PTR>(handle), elapseMs,
                            [tick = std::move(tick)](UINT_PTR) { tick(); });
  return handle;
}

void CPlatformScheduler::StopTimer(TimerHandle handle) {
  platform::KillControlTimer(this, static_cast<UINT_PTR>(handle));
}

}  // namespace DuiLib
