#pragma once

#include <cstdint>

#include "platform/audiochip/PulseAudioChip.h"

// Where the headset's sound settings go while the program runs: its sound
// server's sink and source. Under simulation the simulated chip is already
// installed and keeps them, unless the server carries a source with the
// headset's USB ids (a set-up with a null source standing in for it).
// The library installed before comes back when this ends.
class HeadsetSoundChip {
 public:
  HeadsetSoundChip(uint16_t vendorId, uint16_t productId);
  ~HeadsetSoundChip();
  HeadsetSoundChip(const HeadsetSoundChip&) = delete;
  HeadsetSoundChip& operator=(const HeadsetSoundChip&) = delete;

  // Whether the sound server was installed for the headset.
  bool installed() const { return installed_; }

 private:
  platform::audiochip::PulseAudioChip pulse_;
  bool installed_ = false;
  platform::audiochip::AudioChipLibrary* previous_ = nullptr;
};
