#include "music/MusicLightStep.h"

#include <algorithm>
#include <cstdlib>

void MusicLightStep::AverageSpectrumBand(const int* values, int& level) {
  uint32_t sum = static_cast<uint32_t>(level);
  for (int i = 0; i < kBinsUsedPerBand; ++i) sum += static_cast<uint32_t>(values[i]);
  level = static_cast<int>(sum / 4);
}

void MusicLightStep::StartFromSilence() {
  previous_.fill(0);
  keyboard_.fill(0);
  mouse_.fill(0);
  // The sound's first frame is its largest change: it is sent, not left to
  // decay in a frame between two sends.
  keyboardFrames_ = kFramesPerSend;
  mouseFrames_ = kFramesPerSend;
}

void MusicLightStep::BeginFrame(const int32_t* frame, uint64_t nowMs) {
  // The first frame follows the silence before any sound.
  if (!framed_ || nowMs - lastFrameMs_ > kSilenceGapMs) StartFromSilence();
  framed_ = true;
  lastFrameMs_ = nowMs;
  ++keyboardFrames_;
  ++mouseFrames_;
  for (int i = 0; i < kSpectrumBins; ++i) {
    const int32_t value = std::clamp<int32_t>(frame[i], 0, kSpectrumMaxMagnitude);
    change_[i] = std::abs(value - previous_[i]);
    previous_[i] = value;
  }
  buffer_.fill(0);
}

template <size_t Bands>
void MusicLightStep::Pass(std::array<int, Bands>& levels) {
  for (size_t band = 0; band < Bands; ++band) {
    AverageSpectrumBand(change_.data() + band * kBinsPerBand, levels[band]);
    buffer_[band] = levels[band];
  }
}

bool MusicLightStep::KeyboardPass() {
  Pass(keyboard_);
  if (keyboardFrames_ <= kFramesPerSend) return false;
  keyboardFrames_ = 0;
  return true;
}

bool MusicLightStep::MousePass() {
  Pass(mouse_);
  if (mouseFrames_ <= kFramesPerSend) return false;
  mouseFrames_ = 0;
  return true;
}
