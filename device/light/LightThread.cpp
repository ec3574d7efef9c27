#include "device/light/LightThread.h"

#include "device/CHidTransport.h"
#include "device/light/LightEngine.h"
#include "device/light/LightTickSchedule.h"
#include "platform/clock/Clock.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr int kStopped = 0;
constexpr int kWoken = 1;
// A pass is short; a thread that misses this bound is a fault the join traces.
constexpr uint32_t kStopBoundMs = 1000;

}  // namespace

LightThread::LightThread(LightEngine& engine, CHidTransport& transport)
    : engine_(engine), transport_(transport) {}

LightThread::~LightThread() { StopLightThread(); }

void LightThread::StartLightThread() {
  StopLightThread();
  // A fresh, unset event: a stop given right after the start is never lost.
  stopEvent_ = std::make_unique<platform::Event>(true);
  platform::Event* stop = stopEvent_.get();
  const char* name = engine_.kind() == LightKind::Keyboard ? "KB light" : "MS light";
  thread_.Start(name, [this, stop] { LightThreadProc(*stop); }, stop);
}

void LightThread::StopLightThread() {
  if (!stopEvent_) return;
  stopEvent_->Set();
  thread_.JoinFor(kStopBoundMs);
  DebugOutput("线程退出：：对象处于激发状态\n");
  stopEvent_.reset();
}

bool LightThread::CanDraw() const {
  return transport_.IsOpen() && transport_.lightSyncFlag.load() == 0;
}

int LightThread::Sleep(platform::Event& stop, uint64_t deadlineMs) {
  platform::Event* events[] = {&stop, &transport_.lightWake};
  waitingUntil_.store(deadlineMs, std::memory_order_release);
  const int woken = platform::Event::WaitAnyUntil(events, 2, deadlineMs);
  waitingUntil_.store(0, std::memory_order_release);
  wakes_.fetch_add(1, std::memory_order_relaxed);
  return woken;
}

void LightThread::LightThreadProc(platform::Event& stop) {
  const uint32_t ticksPerPass =
      engine_.kind() == LightKind::MousePad || engine_.kind() == LightKind::Headset
          ? kPadHeadsetTicksPerPass
          : 1;
  LightTickSchedule schedule(platform::CurrentClock().NowMs(), ticksPerPass);
  for (;;) {
    const uint64_t deadline = CanDraw() ? schedule.NextDeadline() : platform::kNeverMs;
    const int woken = Sleep(stop, deadline);
    if (woken == kStopped) break;
    if (woken == kWoken || !CanDraw()) continue;
    schedule.OnWake(platform::CurrentClock().NowMs());
    engine_.RunLightPass();
    if (passDone_) passDone_();
    passes_.fetch_add(1, std::memory_order_relaxed);
  }
  DebugOutput(engine_.kind() == LightKind::Keyboard ? "KB灯光线程设定退出" : "MS灯光线程设定退出");
}
