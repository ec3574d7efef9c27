#include <benchmark/benchmark.h>

#include <vector>

#include "device/keyboard/KeyboardLightEngine.h"
#include "device/light/LedFrame.h"

// One pass of the heaviest keyboard modes over 170 LEDs: the mode's generator
// with the hand-over of queued inputs at the start of the pass.
namespace {

struct KeyboardBench {
  KeyboardBench(uint8_t mode, uint8_t audioMode) : engine(frame, state) {
    frame.Resize(170);
    LightInfo info;
    info.SelectItem = mode;
    info.Light = 4;
    info.Speed = 4;
    info.Fx = 1;
    info.MultiColor = 1;
    info.Red = 200;
    state.mode = mode;
    state.speed = 4;
    engine.SetLightInfo(info);
    AudioLightInfo audio;
    audio.AudioMode = audioMode;
    audio.SevenColorFlags = 1;
    engine.SetAudioLightInfo(audio);
    engine.RequestModeReset();
    engine.RunCurrentGenerator();
  }
  LedFrame frame;
  KeyboardParameterState state;
  KeyboardLightEngine engine;
};

void RunMode(benchmark::State& s, uint8_t mode, uint8_t audioMode = 0) {
  KeyboardBench b(mode, audioMode);
  std::vector<int> levels(500);
  int n = 0;
  for (auto _ : s) {
    if (mode == 25) {
      // A press and a release per pass, walking the keys.
      b.engine.QueueKeyEvent(static_cast<uint8_t>(n % 126), static_cast<uint8_t>(1 + n % 2));
    }
    if (mode == 29) {
      // A new level set per pass (the spectrum sends one every third audio frame).
      for (size_t i = 0; i < 25; ++i) levels[i] = static_cast<int>((n * 97 + i * 131) % 2600);
      b.engine.SetMusicLevels(levels);
    }
    ++n;
    b.engine.RunCurrentGenerator();
    benchmark::DoNotOptimize(b.frame.Get(125));
  }
}

void BM_KeyboardSequenceWave(benchmark::State& s) { RunMode(s, 3); }
void BM_KeyboardCrossWave(benchmark::State& s) { RunMode(s, 14); }
void BM_KeyboardKeyBreath(benchmark::State& s) { RunMode(s, 15); }
void BM_KeyboardSpreadWithEvents(benchmark::State& s) { RunMode(s, 25); }
void BM_KeyboardMusicSpectrum0(benchmark::State& s) { RunMode(s, 29, 0); }
void BM_KeyboardMusicSpectrum3(benchmark::State& s) { RunMode(s, 29, 3); }
BENCHMARK(BM_KeyboardSequenceWave);
BENCHMARK(BM_KeyboardCrossWave);
BENCHMARK(BM_KeyboardKeyBreath);
BENCHMARK(BM_KeyboardSpreadWithEvents);
BENCHMARK(BM_KeyboardMusicSpectrum0);
BENCHMARK(BM_KeyboardMusicSpectrum3);

}  // namespace

BENCHMARK_MAIN();
