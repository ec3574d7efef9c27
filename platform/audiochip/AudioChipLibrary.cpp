#include "platform/audiochip/AudioChipLibrary.h"

#include <atomic>

namespace platform::audiochip {
namespace {

std::atomic<AudioChipLibrary*> installed{nullptr};
std::atomic<bool> endpointsAdded{false};

}  // namespace

AudioChipLibrary* LoadConfLib() { return installed.load(); }

AudioChipLibrary* SetAudioChipLibrary(AudioChipLibrary* library) {
  return installed.exchange(library);
}

void NoteEndpointsAdded() { endpointsAdded.store(true); }

bool TakeEndpointsAdded() {
  // A plain load first: the caller asks once per light frame.
  return endpointsAdded.load(std::memory_order_relaxed) && endpointsAdded.exchange(false);
}

}  // namespace platform::audiochip
