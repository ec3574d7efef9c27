#pragma once

#include "platform/result/Result.h"

namespace platform::audiochip {

// A raw reading of the sidetone element (channel 0) with the element's range.
struct MixerReading {
  long value = 0;
  long min = 0;
  long max = 0;
};

// The headset's sidetone mixer element: how loud and whether the wearer hears
// their own microphone. Every call opens the mixer afresh and closes it again,
// since the sound server may reset the element at any time; a failure says why.
class SidetoneMixer {
 public:
  virtual ~SidetoneMixer() = default;
  // Playback volume in raw steps.
  virtual Result<MixerReading> Volume() = 0;
  // Sets every channel; the value is kept within the element's range.
  virtual Result<void> SetVolume(long raw) = 0;
  // Playback level in hundredths of a dB; fails when the element has no dB scale.
  virtual Result<MixerReading> Decibels() = 0;
  // Sets every channel to the raw step nearest the level.
  virtual Result<void> SetDecibels(long hundredths) = 0;
  // The playback switch: on means heard (not muted).
  virtual Result<bool> SwitchOn() = 0;
  virtual Result<void> SetSwitch(bool on) = 0;
};

}  // namespace platform::audiochip
