#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "device/light/KeyboardLightModes.h"

// What other threads hand to the keyboard's light pass: key events (in
// order, up to a bound, kept while the light thread idles), the latest music
// level set and the host colour. The pass takes them at its start.
class KeyboardLightInputs {
 public:
  static constexpr size_t kMaxKeyEvents = 64;

  struct KeyEvent {
    uint8_t key = 0;
    uint8_t event = 0;
    bool rippleOnly = false;  // a music beat's ripple, whatever the mode
  };
  using KeyEvents = std::array<KeyEvent, kMaxKeyEvents>;

  // False when the queue is full (the event is dropped).
  bool PushKeyEvent(const KeyEvent& event);
  // Moves the queued events out in arrival order; returns their count.
  size_t TakeKeyEvents(KeyEvents& out);

  // Takes up to 25 levels (the rest reads 0); a further set before the next
  // take keeps each band's highest level.
  void SetMusicLevels(std::span<const int> levels);
  // The levels kept, which read as zeros afterwards.
  std::array<int, kMusicLevelCount> TakeMusicLevels();

  // Copies what there is, up to 6 values; the rest reads 0.
  void SetMusicBands(std::span<const int> values);
  std::array<int, kHostColourCount> HostColour() const;

 private:
  mutable std::mutex lock_;
  KeyEvents events_{};
  size_t head_ = 0;
  size_t count_ = 0;
  std::array<int, kMusicLevelCount> levels_{};
  bool levelsPending_ = false;  // a set came since the last take
  std::array<int, kHostColourCount> bands_{};
};
