#include "app/light_sync/LightSyncRunner.h"

#include "app/light_sync/LightSyncTables.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/light/LightTickSchedule.h"
#include "platform/clock/Clock.h"
#include "platform/sync/Event.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr int kStopped = 0;
constexpr int kWoken = 1;

bool Synchronised(const CQuillmarUSBDevice* page) {
  return page->commandTransport.lightSyncFlag.load() != 0;
}

}  // namespace

LightSyncRunner::LightSyncRunner(Lists lists, platform::Event& wake)
    : lists_(lists), wake_(wake) {}

size_t LightSyncRunner::CopyPages(std::array<CQuillmarUSBDevice*, kMaxPages>& out,
                                  std::initializer_list<const PageList*> order) const {
  std::lock_guard lock(*lists_.lock);
  size_t count = 0;
  for (const PageList* list : order)
    for (CQuillmarUSBDevice* page : *list)
      if (count < out.size()) out[count++] = page;
  return count;
}

bool LightSyncRunner::IsActive() const {
  std::array<CQuillmarUSBDevice*, kMaxPages> pages;
  const size_t count =
      CopyPages(pages, {lists_.mouse, lists_.keyboard, lists_.mousePad, lists_.headset});
  for (size_t i = 0; i < count; ++i)
    if (pages[i]->commandTransport.IsOpen() && Synchronised(pages[i])) return true;
  return false;
}

void LightSyncRunner::PushSyncColor(const SyncColor& color) {
  const uint32_t packed = PackSyncColor(color);
  std::array<CQuillmarUSBDevice*, kMaxPages> pages;
  const size_t count =
      CopyPages(pages, {lists_.mouse, lists_.mousePad, lists_.headset, lists_.keyboard});
  for (size_t i = 0; i < count; ++i) {
    if (!Synchronised(pages[i])) continue;
    const int leds = pages[i]->GetLedCount();
    for (int led = 0; led < leds; ++led) pages[i]->SetLedColor(led, packed);
    pages[i]->LightFrameWritten();
  }
}

void LightSyncRunner::RunStep(const LightSyncState& state, uint32_t nowMs) {
  switch (state.mode) {
    case SAME_MODE_BREATHING:
      PushSyncColor(StepSyncBreathing(steps_, state));
      break;
    case SAME_MODE_STATIC:
      PushSyncColor(StepSyncStatic(state));
      break;
    case SAME_MODE_FLASH:
      PushSyncColor(StepSyncFlash(steps_, state, nowMs));
      break;
    case SAME_MODE_COLOR_CYCLE:
      PushSyncColor(StepSyncColorCycle(steps_, state));
      break;
    case SAME_MODE_OFF:
      PushSyncColor(StepSyncOff());
      break;
    default:
      return;
  }
  steps_run_.fetch_add(1, std::memory_order_acq_rel);
}

int LightSyncRunner::Wait(platform::Event& stop, uint64_t deadlineMs) {
  platform::Event* events[] = {&stop, &wake_};
  waitingUntil_.store(deadlineMs, std::memory_order_release);
  const int woken = platform::Event::WaitAnyUntil(events, 2, deadlineMs);
  waitingUntil_.store(0, std::memory_order_release);
  wakes_.fetch_add(1, std::memory_order_acq_rel);
  return woken;
}

void LightSyncRunner::Run(platform::Event& stop) {
  LightTickSchedule schedule(platform::CurrentClock().NowMs(), 1);
  uint32_t ticks = 0;
  for (;;) {
    const bool active = IsActive();
    const uint64_t now = platform::CurrentClock().NowMs();
    // Sleeps to the next tick; a wake or an idle spell never counts one.
    schedule.OnWake(now);
    const int woken = Wait(stop, active ? schedule.NextDeadline() : now + kIdleWaitMs);
    if (woken == kStopped) break;
    if (woken == kWoken || !active) continue;
    ++ticks;
    const LightSyncState state = GetLightSyncState();
    if (state.mode < kSyncModeCount && ticks >= SyncThreshold(state.mode, state.speed)) {
      ticks = 0;
      RunStep(state, platform::GetTickCount());
    }
  }
  DebugOutput("同步灯光线程设定退出");
}
