#include "platform/audiochip/AudioChipLibrary.h"

#include <atomic>

namespace platform::audiochip {
namespace {

std::atomic<AudioChipLibrary*> installed{nullptr};

}  // namespace

AudioChipLibrary* LoadConfLib() { return installed.load(); }

AudioChipLibrary* SetAudioChipLibrary(AudioChipLibrary* library) {
  return installed.exchange(library);
}

}  // namespace platform::audiochip
