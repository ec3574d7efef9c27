#include "app/HeadsetSoundChip.h"

#include "platform/trace/DebugOutput.h"

namespace {

using platform::audiochip::AudioChipLibrary;

bool HasHeadsetSource(AudioChipLibrary& chip) {
  if (chip.ConfLibInit() != 0 || chip.CreateDeviceList() != 0) return false;
  uint32_t count = 0;
  return chip.GetDeviceCount(platform::audiochip::kCaptureList, &count) == 0 && count > 0;
}

}  // namespace

HeadsetSoundChip::HeadsetSoundChip(uint16_t vendorId, uint16_t productId)
    : pulse_(vendorId, productId) {
  AudioChipLibrary* const simulated = platform::audiochip::LoadConfLib();
  if (simulated != nullptr) {
    if (!HasHeadsetSource(pulse_)) return;
    DebugOutput("the sound server carries the headset: its settings go there, not to the simulated chip");
  }
  installed_ = true;
  previous_ = platform::audiochip::SetAudioChipLibrary(&pulse_);
}

HeadsetSoundChip::~HeadsetSoundChip() {
  if (installed_) platform::audiochip::SetAudioChipLibrary(previous_);
}
