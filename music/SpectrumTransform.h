#pragma once

#include <array>
#include <cstdint>

// The spectrum's 1024-point radix-2 transform: a bit-reversed copy, then one
// pass per stage whose twiddles come from an iterative recurrence started at
// (1, 0) for every group. The angle constant is 6.2831852, not 2 pi; every
// value is an IEEE double computed in the same order as the recurrence, so
// the results are the same bit for bit on every build (no contraction into
// fused multiply-adds, no fast-math).

inline constexpr int kTransformPoints = 1024;
inline constexpr int kTransformBits = 10;
inline constexpr double kTransformAngle = 6.2831852;

struct TransformComplex {
  double re = 0;
  double im = 0;
};

// Reverses the lowest `bits` bits of value.
uint16_t ReverseBits(uint16_t value, int bits);

// The transform as the recurrence states it: sin twice per stage, the
// twiddle advanced after each butterfly. N a power of two up to 32768.
void PlainTransform(const TransformComplex* input, TransformComplex* output, uint16_t points,
                    double angle);

// The same transform for 1024 points, fast: each stage's twiddles are
// tabulated once (by the same recurrence, so they are the same doubles), the
// data lies as separate real and imaginary arrays so the butterflies run two
// or four at a time, and nothing is allocated per call.
class FastTransform1024 {
 public:
  FastTransform1024();
  // re and im hold the input on entry (in natural order) and the output on return.
  void Run(std::array<double, kTransformPoints>& re, std::array<double, kTransformPoints>& im) const;

 private:
  // Stage s (size 2^(s+1)) keeps its 2^s twiddles from offset 2^s - 1.
  std::array<double, kTransformPoints> twiddleRe_{};
  std::array<double, kTransformPoints> twiddleIm_{};
  std::array<uint16_t, kTransformPoints> reversed_{};
};
