#include "device/light/KeyboardLightInputs.h"

#include <algorithm>

namespace {

template <size_t N>
void CopyUpTo(std::array<int, N>& to, std::span<const int> from) {
  to.fill(0);
  std::copy_n(from.begin(), std::min(from.size(), N), to.begin());
}

}  // namespace

bool KeyboardLightInputs::PushKeyEvent(const KeyEvent& event) {
  std::lock_guard lock(lock_);
  if (count_ == kMaxKeyEvents) return false;
  events_[(head_ + count_) % kMaxKeyEvents] = event;
  ++count_;
  return true;
}

size_t KeyboardLightInputs::TakeKeyEvents(KeyEvents& out) {
  std::lock_guard lock(lock_);
  const size_t taken = count_;
  for (size_t i = 0; i < taken; ++i) out[i] = events_[(head_ + i) % kMaxKeyEvents];
  head_ = (head_ + taken) % kMaxKeyEvents;
  count_ = 0;
  return taken;
}

void KeyboardLightInputs::SetMusicLevels(std::span<const int> levels) {
  std::lock_guard lock(lock_);
  // Sets that come between two light passes keep each band's highest level:
  // a sound's first bar is not overwritten by the next set before it shows.
  if (!levelsPending_) {
    CopyUpTo(levels_, levels);
    levelsPending_ = true;
    return;
  }
  const size_t count = std::min(levels.size(), levels_.size());
  for (size_t band = 0; band < count; ++band) levels_[band] = std::max(levels_[band], levels[band]);
}

std::array<int, kMusicLevelCount> KeyboardLightInputs::TakeMusicLevels() {
  std::lock_guard lock(lock_);
  const auto levels = levels_;
  levels_.fill(0);
  levelsPending_ = false;
  return levels;
}

void KeyboardLightInputs::SetMusicBands(std::span<const int> values) {
  std::lock_guard lock(lock_);
  CopyUpTo(bands_, values);
}

std::array<int, kHostColourCount> KeyboardLightInputs::HostColour() const {
  std::lock_guard lock(lock_);
  return bands_;
}
