#include "device/light/LightClock.h"

#include <algorithm>

#include "device/CHidTransport.h"
#include "device/light/LightEngine.h"
#include "device/light/LightThread.h"
#include "platform/clock/Clock.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr int kStopped = 0;
// A pass is short; a thread that misses this bound is a fault the join traces.
constexpr uint32_t kStopBoundMs = 1000;

}  // namespace

LightClock& LightClock::Shared() {
  static LightClock clock;
  return clock;
}

LightClock::~LightClock() {
  if (stop_) stop_->Set();
  thread_.JoinFor(kStopBoundMs);
}

void LightClock::Join(LightThread& member) {
  std::lock_guard lifecycle(lifecycle_);
  const bool start = !thread_.IsRunning();
  {
    std::lock_guard lock(lock_);
    if (start) gridStartMs_ = platform::CurrentClock().NowMs();
    member.schedule_ = LightTickSchedule(gridStartMs_, member.ticksPerPass_);
    member.schedule_.OnWake(platform::CurrentClock().NowMs());
    if (std::find(members_.begin(), members_.end(), &member) == members_.end())
      members_.push_back(&member);
  }
  if (start) {
    // A fresh, unset event: a stop given right after the start is never lost.
    stop_ = std::make_unique<platform::Event>(true);
    platform::Event* stop = stop_.get();
    thread_.Start("light", [this, stop] { Run(*stop); }, stop);
  } else {
    changed_.Set();
  }
}

void LightClock::Leave(LightThread& member) {
  std::lock_guard lifecycle(lifecycle_);
  bool last = false;
  uint64_t round = 0;
  {
    std::lock_guard lock(lock_);
    std::erase(members_, &member);
    last = members_.empty();
    round = round_;
  }
  if (!last) {
    changed_.Set();
    std::unique_lock lock(lock_);
    roundDone_.wait(lock, [&] { return round_ != round || !thread_.IsRunning(); });
    return;
  }
  if (stop_) {
    stop_->Set();
    thread_.JoinFor(kStopBoundMs);
    stop_.reset();
  }
}

bool LightClock::IsMember(const LightThread& member) {
  std::lock_guard lock(lock_);
  return std::find(members_.begin(), members_.end(), &member) != members_.end();
}

void LightClock::Run(platform::Event& stop) {
  std::vector<platform::Event*> events;
  for (;;) {
    uint64_t deadline = platform::kNeverMs;
    events.assign({&stop, &changed_});
    {
      std::lock_guard lock(lock_);
      for (LightThread* member : members_) {
        events.push_back(&member->transport_.lightWake);
        const uint64_t due = member->CanDraw()
                                 ? member->schedule_.NextDeadline(member->PassesPerWake())
                                 : platform::kNeverMs;
        member->waitingUntil_.store(due, std::memory_order_release);
        deadline = std::min(deadline, due);
      }
      ++round_;
    }
    roundDone_.notify_all();
    const int woken = platform::Event::WaitAnyUntil(events.data(), events.size(), deadline);
    std::lock_guard lock(lock_);
    for (LightThread* member : members_) {
      member->waitingUntil_.store(0, std::memory_order_release);
      member->wakes_.fetch_add(1, std::memory_order_relaxed);
    }
    if (woken == kStopped) break;
    if (woken > 0) continue;  // a member changed: look again
    const uint64_t now = platform::CurrentClock().NowMs();
    for (LightThread* member : members_) {
      const uint32_t batch = member->PassesPerWake();
      if (!member->CanDraw() || member->schedule_.NextDeadline(batch) > now) continue;
      const uint32_t passes = member->schedule_.DueCount(now, batch);
      member->schedule_.OnWake(now);
      for (uint32_t pass = 0; pass < passes; ++pass) {
        member->engine_.RunLightPass();
        if (member->passDone_) member->passDone_();
      }
      member->passes_.fetch_add(passes, std::memory_order_relaxed);
    }
  }
}
