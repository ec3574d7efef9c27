#include "platform/thread/WorkerThread.h"

#include <pthread.h>

#include "platform/clock/Clock.h"
#include "platform/message/Dispatcher.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

thread_local Event* t_stopEvent = nullptr;

// Waits for the thread's end; on the UI thread serves sends meanwhile.
bool WaitForEnd(Event& ended, uint32_t timeoutMs) {
  if (!detail::IsUiThread()) return ended.Wait(timeoutMs);
  detail::Dispatcher& dispatcher = detail::Dispatcher::Instance();
  const uint64_t deadline = timeoutMs == kInfinite ? kNeverMs : CurrentClock().NowMs() + timeoutMs;
  for (;;) {
    dispatcher.ServeSends();
    uint32_t remaining = kInfinite;
    if (deadline != kNeverMs) {
      const uint64_t now = CurrentClock().NowMs();
      remaining = now >= deadline ? 0 : static_cast<uint32_t>(deadline - now);
    }
    const int woken = Event::WaitAny({&ended, &dispatcher.SendSignal()}, remaining);
    if (woken == 0) return true;
    if (woken == kWaitTimeout) return ended.IsSet();
  }
}

}  // namespace

WorkerThread::WorkerThread()
    : ownStop_(std::make_unique<Event>(true)),
      stop_(ownStop_.get()),
      ended_(std::make_unique<Event>(true)) {}

WorkerThread::~WorkerThread() {
  if (thread_.joinable()) {
    RequestStop();
    JoinFor(1000);
  }
}

bool WorkerThread::Start(std::string name, std::function<void()> body, Event* stop) {
  if (thread_.joinable()) return false;
  name_ = std::move(name);
  stop_ = stop != nullptr ? stop : ownStop_.get();
  ended_->Reset();
  Event* threadStop = stop_;
  Event* ended = ended_.get();
  std::string shownName = name_.substr(0, 15);
  try {
    thread_ = std::thread([threadStop, ended, shownName, body = std::move(body)] {
      pthread_setname_np(pthread_self(), shownName.c_str());
      t_stopEvent = threadStop;
      body();
      t_stopEvent = nullptr;
      ended->Set();
    });
  } catch (const std::system_error&) {
    DebugOutput("WorkerThread: cannot start " + name_ + "\n");
    return false;
  }
  return true;
}

bool WorkerThread::JoinFor(uint32_t boundMs, const std::function<void()>& onBoundMissed) {
  if (!thread_.joinable()) return true;
  if (thread_.get_id() == std::this_thread::get_id()) {
    DebugOutput("WorkerThread: " + name_ + " cannot join itself\n");
    return false;
  }
  bool inBound = WaitForEnd(*ended_, boundMs);
  if (!inBound) {
    if (onBoundMissed) onBoundMissed();
    DebugOutput("WorkerThread: " + name_ + " did not stop within " + std::to_string(boundMs) +
                " ms; still joining\n");
    WaitForEnd(*ended_, kInfinite);
  }
  thread_.join();
  return inBound;
}

bool WorkerThread::IsRunning() const { return thread_.joinable() && !ended_->IsSet(); }

Event* CurrentStopEvent() { return t_stopEvent; }

}  // namespace platform
