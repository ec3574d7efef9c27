#include "platform/message/MessageLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/message/Dispatcher.h"
#include "platform/timer/TimerService.h"
#include "platform/trace/DebugOutput.h"

namespace platform::detail {
namespace {

// One running loop level. Frames live on the UI thread's stack; only the UI
// thread touches the frame stack.
struct LoopFrame {
  QEventLoop loop;
  HWND hwnd = nullptr;  // null for the main loop
  LRESULT result = 0;
  bool ended = false;
};
std::vector<LoopFrame*> g_frames;

std::atomic<bool> g_quitPending{false};
std::atomic<int> g_quitCode{0};

std::atomic<bool> g_rearmRequested{false};
// The due time the Qt timer is armed for (kNeverMs: not armed).
std::atomic<uint64_t> g_armedDueMs{kNeverMs};
QTimer* g_realTimer = nullptr;  // UI thread only

void ArmRealTimer();

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Wake events are made on any thread and read on the UI thread after passing
// through Qt's queue, whose locks ThreadSanitizer cannot see. Counting them
// here (release) before posting and reading the count (acquire) before
// touching an event makes the hand-off visible.
std::atomic<uint64_t> g_wakeEventsMade{0};

// Receives one wake event per batch of queued work on the UI thread. Each
// event runs one item and posts the next wake before running it, so a loop
// nested inside a handler keeps serving the queue.
class Pump final : public QObject {
 public:
  bool event(QEvent* e) override {
    g_wakeEventsMade.load(std::memory_order_acquire);
    if (e->type() != kWakeEvent) return QObject::event(e);
    wakePending.store(false, std::memory_order_release);
    if (g_rearmRequested.exchange(false, std::memory_order_acq_rel)) ArmRealTimer();
    Dispatcher& dispatcher = Dispatcher::Instance();
    if (dispatcher.HasWork()) {
      WakeUiThread();
      dispatcher.DispatchOne();
    } else if (g_quitPending.load(std::memory_order_acquire) && !g_frames.empty()) {
      g_frames.back()->ended = true;
      g_frames.back()->result = 0;
      g_frames.back()->loop.exit(0);
    }
    return true;
  }
  std::atomic<bool> wakePending{false};
};

std::atomic<Pump*> g_pump{nullptr};
std::mutex g_pumpMutex;

// Creates the pump on the application object's thread once that exists.
Pump* EnsurePump() {
  Pump* pump = g_pump.load(std::memory_order_acquire);
  if (pump != nullptr) return pump;
  std::lock_guard lock(g_pumpMutex);
  pump = g_pump.load(std::memory_order_acquire);
  if (pump != nullptr) return pump;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return nullptr;
  pump = new Pump();
  pump->moveToThread(app->thread());
  g_pump.store(pump, std::memory_order_release);
  // Work queued before the pump existed.
  if (Dispatcher::Instance().HasWork() || g_quitPending.load()) WakeUiThread();
  return pump;
}

// UI thread: one Qt timer for the earliest due time, so an idle thread sleeps
// until the next timer is due and no longer.
void ArmRealTimer() {
  Pump* pump = g_pump.load(std::memory_order_acquire);
  if (pump == nullptr) return;
  if (g_realTimer == nullptr) {
    g_realTimer = new QTimer(pump);
    g_realTimer->setSingleShot(true);
    g_realTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(g_realTimer, &QTimer::timeout, [] {
      g_armedDueMs.store(kNeverMs, std::memory_order_release);
      Clock& clock = CurrentClock();
      // Qt's timer may run a fraction of a millisecond ahead of ours.
      if (!clock.IsStepped()) TimerService::Instance().FireDue(clock.NowMs(), 1);
      ArmRealTimer();
    });
  }
  Clock& clock = CurrentClock();
  const uint64_t due = clock.IsStepped() ? kNeverMs : TimerService::Instance().EarliestDue();
  g_armedDueMs.store(due, std::memory_order_release);
  if (due == kNeverMs) {
    g_realTimer->stop();
    return;
  }
  const uint64_t now = clock.NowMs();
  const uint64_t wait = due > now ? due - now : 0;
  g_realTimer->start(static_cast<int>(std::min<uint64_t>(wait, INT32_MAX)));
}

bool RunFrame(LoopFrame& frame) {
  if (EnsurePump() == nullptr) {
    DebugOutput("message loop: no application object\n");
    return false;
  }
  if (g_quitPending.load(std::memory_order_acquire)) return false;
  g_frames.push_back(&frame);
  // Whatever is queued already is served by this level too.
  WakeUiThread();
  frame.loop.exec();
  g_frames.pop_back();
  return true;
}

}  // namespace

bool IsUiThread() {
  // The answer never changes for a thread while the application object lives.
  thread_local const QCoreApplication* askedFor = nullptr;
  thread_local bool isUi = false;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  if (askedFor != app) {
    isUi = QThread::currentThread() == app->thread();
    askedFor = app;
  }
  return isUi;
}

void WakeUiThread() {
  Pump* pump = EnsurePump();
  if (pump == nullptr) return;
  if (!pump->wakePending.exchange(true, std::memory_order_acq_rel)) {
    auto* wake = new QEvent(kWakeEvent);
    g_wakeEventsMade.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(pump, wake);
  }
}

void EndModalLoopsFor(HWND hwnd) {
  for (LoopFrame* frame : g_frames) {
    if (frame->hwnd == hwnd && !frame->ended) {
      frame->ended = true;
      frame->loop.exit(0);
    }
  }
}

void EnsureMessagePump() { EnsurePump(); }

void RearmRealTimer(uint64_t dueMs) {
  uint64_t armed = g_armedDueMs.load(std::memory_order_acquire);
  while (dueMs < armed) {
    if (g_armedDueMs.compare_exchange_weak(armed, dueMs, std::memory_order_acq_rel)) {
      if (IsUiThread() && g_pump.load(std::memory_order_acquire) != nullptr) {
        ArmRealTimer();
      } else {
        g_rearmRequested.store(true, std::memory_order_release);
        WakeUiThread();
      }
      return;
    }
  }
}

}  // namespace platform::detail

namespace platform {

using detail::LoopFrame;

int MessageLoop() {
  LoopFrame frame;
  detail::RunFrame(frame);
  // The main loop takes the quit for itself.
  const int code = detail::g_quitCode.load(std::memory_order_acquire);
  detail::g_quitPending.store(false, std::memory_order_release);
  return code;
}

LRESULT RunModalLoop(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  LoopFrame frame;
  frame.hwnd = hwnd;
  if (!detail::RunFrame(frame)) return 0;
  // A quit goes on to the next level out.
  if (detail::g_quitPending.load(std::memory_order_acquire)) detail::WakeUiThread();
  return frame.result;
}

bool EndModalLoop(HWND hwnd, LRESULT result) {
  for (auto it = detail::g_frames.rbegin(); it != detail::g_frames.rend(); ++it) {
    LoopFrame* frame = *it;
    if (frame->hwnd == hwnd && hwnd != nullptr && !frame->ended) {
      frame->ended = true;
      frame->result = result;
      frame->loop.exit(0);
      return true;
    }
  }
  return false;
}

bool QuitPending() { return detail::g_quitPending.load(std::memory_order_acquire); }

int LoopDepth() { return static_cast<int>(detail::g_frames.size()); }

bool IsUiThread() { return detail::IsUiThread(); }

void PostUiTask(std::function<void()> task) {
  detail::Dispatcher::Instance().PostTask(std::move(task));
}

namespace {

// Leaked on purpose: read from the application object's destructor.
std::vector<std::function<void()>>& ApplicationEndTasks() {
  static auto* tasks = new std::vector<std::function<void()>>;
  return *tasks;
}

void RunApplicationEndTasks() {
  std::vector<std::function<void()>> tasks;
  tasks.swap(ApplicationEndTasks());
  for (auto task = tasks.rbegin(); task != tasks.rend(); ++task) (*task)();
}

}  // namespace

void RunAtApplicationEnd(std::function<void()> task) {
  // The routine list is emptied each time an application object ends.
  if (ApplicationEndTasks().empty()) qAddPostRoutine(RunApplicationEndTasks);
  ApplicationEndTasks().push_back(std::move(task));
}

void ProcessPendingMessages() {
  if (!detail::IsUiThread()) return;
  detail::EnsurePump();
  QCoreApplication::processEvents();
  detail::Dispatcher& dispatcher = detail::Dispatcher::Instance();
  for (int guard = 0; guard < 1'000'000 && dispatcher.DispatchOne(); ++guard) {
  }
}

}  // namespace platform

void PostQuitMessage(int exitCode) {
  platform::detail::g_quitCode.store(exitCode, std::memory_order_release);
  platform::detail::g_quitPending.store(true, std::memory_order_release);
  platform::detail::WakeUiThread();
}
