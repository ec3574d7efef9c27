#include "music/SpectrumStep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void SpectrumStep::StartAfterSilence(size_t frameValues) {
  samples_.fill(0);
  fresh_ = 0;
  waiting_ = true;
  frameValues_ = std::max<size_t>(frameValues, 1);
}

void SpectrumStep::AddPacket(const uint8_t* data, size_t bytes) {
  if (data == nullptr) return;
  size_t count = bytes / sizeof(int16_t);
  if (waiting_) {
    // Whole silent sample frames before the sound are dropped.
    size_t zeros = 0;
    while (zeros < count && data[2 * zeros] == 0 && data[2 * zeros + 1] == 0) ++zeros;
    if (zeros == count) return;
    const size_t skip = zeros - zeros % frameValues_;
    waiting_ = false;
    data += skip * sizeof(int16_t);
    count -= skip;
  }
  if (count == 0) return;
  fresh_ = std::min(fresh_ + count, samples_.size());
  if (count >= samples_.size()) {
    std::memcpy(samples_.data(), data, samples_.size() * sizeof(int16_t));
    return;
  }
  std::memmove(samples_.data(), samples_.data() + count, (samples_.size() - count) * sizeof(int16_t));
  std::memcpy(samples_.data() + (samples_.size() - count), data, count * sizeof(int16_t));
}

void MagnitudesOf(const double* re, const double* im, SpectrumStep::Frame& frame) {
  for (int k = 1; k < kSpectrumBins; ++k) {
    const double magnitude = std::sqrt((re[k] * re[k] + im[k] * im[k]) / 1024.0);
    // Truncated toward zero; compared as a double first so a huge value
    // cannot overflow the conversion.
    frame[k] = magnitude >= kSpectrumMaxMagnitude ? kSpectrumMaxMagnitude
                                                  : static_cast<int32_t>(magnitude);
  }
}

void SpectrumStep::Compute(Frame& frame) {
  for (int i = 0; i < kTransformPoints; ++i) {
    // (s - 32768) as an unsigned 32-bit value, which is s + 4294934528.
    re_[i] = static_cast<double>(static_cast<uint32_t>(static_cast<int32_t>(samples_[i]) - 32768));
    im_[i] = 0.0;
  }
  transform_.Run(re_, im_);
  MagnitudesOf(re_.data(), im_.data(), frame);
}
