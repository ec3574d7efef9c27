#include "music/SpectrumTransform.h"

#include <math.h>

#include <utility>

uint16_t ReverseBits(uint16_t value, int bits) {
  uint16_t result = 0;
  for (int i = 0; i < bits; ++i) {
    result = static_cast<uint16_t>((result << 1) | (value & 1));
    value = static_cast<uint16_t>(value >> 1);
  }
  return result;
}

namespace {

// The number of bits of a power of two: the position of its lowest set bit.
int BitsOf(uint16_t points) {
  int bits = 0;
  while (bits < 16 && ((points >> bits) & 1) == 0) ++bits;
  return bits;
}

// The C library's sin, called at run time: with a constant argument the
// compiler would fold it itself, rounded its own way in the last bit.
double LibrarySin(double x) {
  static double (*volatile function)(double) = ::sin;
  return function(x);
}

struct StageAngles {
  double alpha;
  double beta;
};

StageAngles AnglesOf(double angle, uint16_t size) {
  const double theta = angle / size;
  return {2.0 * LibrarySin(0.5 * theta) * LibrarySin(0.5 * theta), LibrarySin(theta)};
}

}  // namespace

void PlainTransform(const TransformComplex* input, TransformComplex* output, uint16_t points,
                    double angle) {
  const int bits = BitsOf(points);
  for (uint16_t i = 0; i < points; ++i) output[ReverseBits(i, bits)] = input[i];
  for (uint32_t size = 2; size <= points; size *= 2) {
    const uint16_t half = static_cast<uint16_t>(size / 2);
    const StageAngles angles = AnglesOf(angle, static_cast<uint16_t>(size));
    for (uint32_t group = 0; group < points; group += size) {
      double wr = 1.0;
      double wi = 0.0;
      for (uint16_t k = 0; k < half; ++k) {
        const uint16_t j = static_cast<uint16_t>(group + k);
        const uint16_t m = static_cast<uint16_t>(j + half);
        const double tr = wr * output[m].re - wi * output[m].im;
        const double ti = wr * output[m].im + wi * output[m].re;
        output[m].re = output[j].re - tr;
        output[m].im = output[j].im - ti;
        output[j].re = output[j].re + tr;
        output[j].im = output[j].im + ti;
        const double nextRe = wr - (angles.alpha * wr + angles.beta * wi);
        const double nextIm = wi - (angles.alpha * wi - angles.beta * wr);
        wr = nextRe;
        wi = nextIm;
      }
    }
  }
}

FastTransform1024::FastTransform1024() {
  for (uint16_t i = 0; i < kTransformPoints; ++i) reversed_[i] = ReverseBits(i, kTransformBits);
  for (int half = 1; half < kTransformPoints; half *= 2) {
    const StageAngles angles = AnglesOf(kTransformAngle, static_cast<uint16_t>(half * 2));
    double wr = 1.0;
    double wi = 0.0;
    for (int k = 0; k < half; ++k) {
      twiddleRe_[half - 1 + k] = wr;
      twiddleIm_[half - 1 + k] = wi;
      const double nextRe = wr - (angles.alpha * wr + angles.beta * wi);
      const double nextIm = wi - (angles.alpha * wi - angles.beta * wr);
      wr = nextRe;
      wi = nextIm;
    }
  }
}

namespace {

// One group's butterflies. The four halves never overlap, which lets the
// compiler run them side by side in vector registers.
inline void Butterflies(double* __restrict jr, double* __restrict ji, double* __restrict mr,
                        double* __restrict mi, const double* __restrict wr,
                        const double* __restrict wi, int half) {
  for (int k = 0; k < half; ++k) {
    const double tr = wr[k] * mr[k] - wi[k] * mi[k];
    const double ti = wr[k] * mi[k] + wi[k] * mr[k];
    const double ar = jr[k];
    const double ai = ji[k];
    mr[k] = ar - tr;
    mi[k] = ai - ti;
    jr[k] = ar + tr;
    ji[k] = ai + ti;
  }
}

// The same for groups of a fixed size, so the short first stages need no loop.
template <int Half>
inline void FixedButterflies(double* jr, double* ji, const double* wr, const double* wi) {
  for (int k = 0; k < Half; ++k) {
    const double tr = wr[k] * jr[Half + k] - wi[k] * ji[Half + k];
    const double ti = wr[k] * ji[Half + k] + wi[k] * jr[Half + k];
    const double ar = jr[k];
    const double ai = ji[k];
    jr[Half + k] = ar - tr;
    ji[Half + k] = ai - ti;
    jr[k] = ar + tr;
    ji[k] = ai + ti;
  }
}

}  // namespace

void FastTransform1024::Run(std::array<double, kTransformPoints>& re,
                            std::array<double, kTransformPoints>& im) const {
  // The bit reversal is an involution: swapping each pair once permutes in place.
  for (int i = 0; i < kTransformPoints; ++i) {
    const int r = reversed_[i];
    if (r > i) {
      std::swap(re[i], re[r]);
      std::swap(im[i], im[r]);
    }
  }
  double* xr = re.data();
  double* xi = im.data();
  for (int group = 0; group < kTransformPoints; group += 2)
    FixedButterflies<1>(xr + group, xi + group, twiddleRe_.data(), twiddleIm_.data());
  for (int group = 0; group < kTransformPoints; group += 4)
    FixedButterflies<2>(xr + group, xi + group, twiddleRe_.data() + 1, twiddleIm_.data() + 1);
  for (int half = 4; half < kTransformPoints; half *= 2) {
    const double* wr = twiddleRe_.data() + half - 1;
    const double* wi = twiddleIm_.data() + half - 1;
    for (int group = 0; group < kTransformPoints; group += 2 * half)
      Butterflies(xr + group, xi + group, xr + group + half, xi + group + half, wr, wi, half);
  }
}
