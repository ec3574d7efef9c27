#include "music/SpectrumStep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void SpectrumStep::Reset() { samples_.fill(0); }

void SpectrumStep::AddPacket(const uint8_t* data, size_t bytes) {
  if (data == nullptr) return;
  const size_t count = bytes / sizeof(int16_t);
  if (count == 0) return;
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
