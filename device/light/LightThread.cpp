#include "device/light/LightThread.h"

#include "device/CHidTransport.h"
#include "device/light/LightClock.h"
#include "device/light/LightEngine.h"
#include "platform/trace/DebugOutput.h"

LightThread::LightThread(LightEngine& engine, CHidTransport& transport)
    : engine_(engine),
      transport_(transport),
      clock_(LightClock::Shared()),
      ticksPerPass_(engine.kind() == LightKind::MousePad || engine.kind() == LightKind::Headset
                        ? kPadHeadsetTicksPerPass
                        : 1) {}

LightThread::~LightThread() { StopLightThread(); }

void LightThread::StartLightThread() {
  StopLightThread();
  waitingUntil_.store(0, std::memory_order_release);
  running_ = true;
  clock_.Join(*this);
}

void LightThread::StopLightThread() {
  if (!running_.exchange(false)) return;
  clock_.Leave(*this);
  waitingUntil_.store(0, std::memory_order_release);
  DebugOutput(engine_.kind() == LightKind::Keyboard ? "KB灯光线程设定退出" : "MS灯光线程设定退出");
  DebugOutput("线程退出：：对象处于激发状态\n");
}

void LightThread::SetFrameUse(FrameUse use) {
  if (frameUse_.exchange(use) != use) transport_.lightWake.Set();
}

uint32_t LightThread::PassesPerWake() const {
  if (passDone_ || frameUse_.load() != FrameUse::kScreen) return 1;
  return kPadHeadsetTicksPerPass / ticksPerPass_;
}

bool LightThread::CanDraw() const {
  return transport_.IsOpen() && transport_.lightSyncFlag.load() == 0 &&
         (passDone_ || frameUse_.load() != FrameUse::kNobody);
}
