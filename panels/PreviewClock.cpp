#include "panels/PreviewClock.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dui/core/CPaintManagerUI.h"
#include "dui/window/FrameBatch.h"
#include "panels/CDeviceOptionUI.h"

namespace DuiLib {
namespace {

struct Member {
  CDeviceOptionUI* item;
  UINT periodMs;
  uint64_t dueMs;         // on the clock's own time
  uint64_t repaintMs = 0;  // its preview may repaint from then on
};

// A tick this close to a preview frame's time counts as on time, so a 10 ms
// tick repaints every third tick.
constexpr uint64_t kRepaintSlackMs = PreviewClock::kTickMs / 2;

struct ClockState {
  std::vector<Member> members;
  CDeviceOptionUI* host = nullptr;  // carries the timer
  UINT armedMs = 0;
  uint64_t nowMs = 0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

void Arm(UINT periodMs) {
  ClockState& state = State();
  CPaintManagerUI* manager = state.host ? state.host->GetManager() : nullptr;
  if (manager == nullptr || state.armedMs == periodMs) return;
  state.armedMs = periodMs;
  manager->SetTimer(state.host, PreviewClock::kTimerId, periodMs);
}

void Disarm() {
  ClockState& state = State();
  if (state.host != nullptr && state.host->GetManager() != nullptr)
    state.host->GetManager()->KillTimer(state.host, PreviewClock::kTimerId);
  state.host = nullptr;
  state.armedMs = 0;
}

// The first member with a paint manager carries the timer.
void Rehost() {
  ClockState& state = State();
  if (state.host != nullptr) return;
  for (const Member& member : state.members) {
    if (member.item->GetManager() != nullptr) {
      state.host = member.item;
      break;
    }
  }
}

}  // namespace

void PreviewClock::Join(CDeviceOptionUI* item, UINT periodMs) {
  ClockState& state = State();
  auto found = std::find_if(state.members.begin(), state.members.end(),
                            [item](const Member& member) { return member.item == item; });
  if (found == state.members.end()) {
    state.members.push_back({item, periodMs, state.nowMs + periodMs, state.nowMs});
  } else if (found->periodMs != periodMs) {
    found->periodMs = periodMs;
    found->dueMs = state.nowMs + periodMs;
  } else {
    return;
  }
  Rehost();
  Wake();
}

void PreviewClock::Leave(CDeviceOptionUI* item) {
  ClockState& state = State();
  std::erase_if(state.members, [item](const Member& member) { return member.item == item; });
  if (state.host == item || state.members.empty()) {
    Disarm();
    Rehost();
    if (state.host != nullptr) Arm(kTickMs);
  }
}

bool PreviewClock::IsMember(const CDeviceOptionUI* item) {
  const ClockState& state = State();
  return std::any_of(state.members.begin(), state.members.end(),
                     [item](const Member& member) { return member.item == item; });
}

void PreviewClock::Wake() { Arm(kTickMs); }

UINT PreviewClock::ArmedMs() { return State().armedMs; }

void PreviewClock::Tick() {
  // The keys a frame changed paint in this wake-up.
  FrameBatch frame;
  ClockState& state = State();
  state.nowMs += state.armedMs;
  // A member may leave (or another join) inside its own frame: walk a copy
  // and skip whoever is gone.
  const std::vector<Member> due = state.members;
  bool wanted = false;
  bool streamed = false;
  for (const Member& member : due) {
    auto current = std::find_if(state.members.begin(), state.members.end(),
                                [&member](const Member& m) { return m.item == member.item; });
    if (current == state.members.end()) continue;
    if (current->dueMs <= state.nowMs) {
      current->dueMs = state.nowMs + current->periodMs;
      const bool repaint = current->repaintMs <= state.nowMs + kRepaintSlackMs;
      if (member.item->OnPreviewTimer(repaint)) {
        // The frame was painted: the next one waits for the preview's pace.
        current = std::find_if(state.members.begin(), state.members.end(),
                               [&member](const Member& m) { return m.item == member.item; });
        if (current != state.members.end()) current->repaintMs = state.nowMs + kPreviewTickMs;
      }
    }
    if (!IsMember(member.item)) continue;
    if (member.item->WantsFrames()) wanted = true;
    if (member.item->StreamsFrames()) streamed = true;
  }
  if (!state.members.empty())
    Arm(streamed ? kTickMs : wanted ? kPreviewTickMs : kIdleTickMs);
}

}  // namespace DuiLib
