#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "music/SpectrumTransform.h"

inline constexpr int kSpectrumBins = 500;
inline constexpr int kSpectrumMaxMagnitude = 8192;
// Capture sends nothing while the sink is silent: packets further apart than
// this (five 10 ms packet periods) have a silence between them, and what came
// before it is not carried over to the next sound. A sink change or a capture
// restart only happens after such a silence (the sink is checked after 150 ms
// without sound).
inline constexpr uint64_t kSilenceGapMs = 50;

// The spectrum of what is captured: the last 1024 16-bit values of the run's
// packets (channels interleaved as captured), transformed, and bins 1 to 499
// as integer magnitudes capped at 8192; bin 0 stays 0.
class SpectrumStep {
 public:
  using Frame = std::array<int32_t, kSpectrumBins>;

  // A sound starts after a silence (or in a new run): the kept values are 0,
  // the silent sample frames (of frameValues values each) that lead the next
  // sound are skipped, and Ready is false until the values hold 1024 of the
  // sound. A window of zeros and the sound's first values would spread the
  // sound's start over every bin.
  void StartAfterSilence(size_t frameValues);
  // Takes a packet of 16-bit values in native byte order (an odd last byte is
  // ignored). A packet of 1024 values or more gives its first 1024; a shorter
  // one keeps the newest values of the earlier ones before its own.
  void AddPacket(const uint8_t* data, size_t bytes);
  // Whether the kept values make a frame: false while a sound after a
  // silence has not yet filled them.
  bool Ready() const { return !waiting_ && fresh_ >= samples_.size(); }
  // The frame of the kept values: writes entries 1 to 499 of frame.
  void Compute(Frame& frame);

  const std::array<int16_t, kTransformPoints>& Samples() const { return samples_; }

 private:
  std::array<int16_t, kTransformPoints> samples_{};
  // Values taken since the last start after a silence (the whole window when
  // there was none), and whether the sound has not yet begun.
  size_t fresh_ = kTransformPoints;
  bool waiting_ = false;
  size_t frameValues_ = 1;
  std::array<double, kTransformPoints> re_{};
  std::array<double, kTransformPoints> im_{};
  FastTransform1024 transform_;
};

// Bins 1 to 499 of a transform's output as the frame's magnitudes.
void MagnitudesOf(const double* re, const double* im, SpectrumStep::Frame& frame);
