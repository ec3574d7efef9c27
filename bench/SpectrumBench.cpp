// The spectrum frame with the music step, against the plain recurrence and,
// as a reference figure only, FFTW's 1024-point complex transform.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "music/MusicLightStep.h"
#include "music/SpectrumStep.h"
#include "music/SpectrumTransform.h"

#ifdef TQ580_BENCH_FFTW
#include <fftw3.h>
#endif

namespace {

// A 10 ms stereo packet at 48 kHz: 960 values of a 1500 Hz tone with noise.
std::vector<int16_t> Packet() {
  std::vector<int16_t> values(960);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-300, 300);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 1500 * (i / 2) / 48000.0) + noise(random));
  return values;
}

// One keyboard entry connected: the frame, then the step's keyboard pass.
void BM_SpectrumFrameAndMusicStep(benchmark::State& state) {
  const std::vector<int16_t> packet = Packet();
  SpectrumStep spectrum;
  MusicLightStep step;
  SpectrumStep::Frame frame{};
  for (auto _ : state) {
    spectrum.AddPacket(reinterpret_cast<const uint8_t*>(packet.data()), packet.size() * 2);
    spectrum.Compute(frame);
    step.BeginFrame(frame.data(), 0);  // frames back to back: no silence between
    benchmark::DoNotOptimize(step.KeyboardPass());
    benchmark::DoNotOptimize(step.Levels());
  }
}
BENCHMARK(BM_SpectrumFrameAndMusicStep);

// The same frame through the plain recurrence (the baseline).
void BM_PlainRecurrenceFrameAndMusicStep(benchmark::State& state) {
  const std::vector<int16_t> packet = Packet();
  SpectrumStep spectrum;
  spectrum.AddPacket(reinterpret_cast<const uint8_t*>(packet.data()), packet.size() * 2);
  MusicLightStep step;
  SpectrumStep::Frame frame{};
  std::vector<TransformComplex> input(kTransformPoints), output(kTransformPoints);
  std::vector<double> re(kTransformPoints), im(kTransformPoints);
  for (auto _ : state) {
    for (int i = 0; i < kTransformPoints; ++i)
      input[i] = {static_cast<double>(static_cast<uint32_t>(spectrum.Samples()[i] - 32768)), 0.0};
    PlainTransform(input.data(), output.data(), kTransformPoints, kTransformAngle);
    for (int i = 0; i < kTransformPoints; ++i) re[i] = output[i].re, im[i] = output[i].im;
    MagnitudesOf(re.data(), im.data(), frame);
    step.BeginFrame(frame.data(), 0);  // frames back to back: no silence between
    benchmark::DoNotOptimize(step.KeyboardPass());
  }
}
BENCHMARK(BM_PlainRecurrenceFrameAndMusicStep);

// The fast transform alone.
void BM_FastTransform1024(benchmark::State& state) {
  const FastTransform1024 transform;
  std::array<double, kTransformPoints> re{}, im{};
  for (auto _ : state) {
    for (int i = 0; i < kTransformPoints; ++i) re[i] = 4294934528.0 + i, im[i] = 0.0;
    transform.Run(re, im);
    benchmark::DoNotOptimize(re.data());
  }
}
BENCHMARK(BM_FastTransform1024);

#ifdef TQ580_BENCH_FFTW
// FFTW's 1024-point complex transform, planned with FFTW_MEASURE outside the loop.
void BM_FftwComplex1024(benchmark::State& state) {
  fftw_complex* in = fftw_alloc_complex(kTransformPoints);
  fftw_complex* out = fftw_alloc_complex(kTransformPoints);
  fftw_plan plan = fftw_plan_dft_1d(kTransformPoints, in, out, FFTW_BACKWARD, FFTW_MEASURE);
  for (auto _ : state) {
    for (int i = 0; i < kTransformPoints; ++i) in[i][0] = 4294934528.0 + i, in[i][1] = 0.0;
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
BENCHMARK(BM_FftwComplex1024);
#endif

}  // namespace

BENCHMARK_MAIN();
