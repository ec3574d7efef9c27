#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "device/light/LedFrame.h"
#include "device/light/LightEngine.h"

// One light pass for 170 LEDs: a base generator, an effect-list step or a
// mixed per-key set, each followed by the per-key composition.
namespace {

LightInfo BenchInfo(uint8_t mode) {
  LightInfo info;
  info.SelectItem = mode;
  info.Light = 4;
  info.Speed = 4;
  info.Fx = 1;
  info.MultiColor = 1;
  info.Red = 200;
  info.Green = 100;
  info.Blue = 50;
  return info;
}

struct Bench {
  explicit Bench(uint8_t mode) : engine(LightKind::MousePad, frame) {
    frame.Resize(170);
    engine.SetLightInfo(BenchInfo(mode));
    engine.RefreshLightInfo();
  }
  LedFrame frame;
  LightEngine engine;
};

void RunGenerator(benchmark::State& state, void (LightEngine::*generator)()) {
  Bench b(2);
  for (auto _ : state) {
    (b.engine.*generator)();
    b.engine.ComposeKeyEffects();
    benchmark::DoNotOptimize(b.frame.Get(169));
  }
}

void BM_PassBreathing(benchmark::State& s) { RunGenerator(s, &LightEngine::StepBreathing); }
void BM_PassBreathingFourColors(benchmark::State& s) { RunGenerator(s, &LightEngine::StepBreathingFourColors); }
void BM_PassStaticColor(benchmark::State& s) { RunGenerator(s, &LightEngine::StepStaticColor); }
void BM_PassColorWheel(benchmark::State& s) { RunGenerator(s, &LightEngine::StepColorWheel); }
void BM_PassBlink(benchmark::State& s) { RunGenerator(s, &LightEngine::StepBlink); }
void BM_PassBlinkFourColors(benchmark::State& s) { RunGenerator(s, &LightEngine::StepBlinkFourColors); }
void BM_PassAllOff(benchmark::State& s) { RunGenerator(s, &LightEngine::StepAllOff); }
BENCHMARK(BM_PassBreathing);
BENCHMARK(BM_PassBreathingFourColors);
BENCHMARK(BM_PassStaticColor);
BENCHMARK(BM_PassColorWheel);
BENCHMARK(BM_PassBlink);
BENCHMARK(BM_PassBlinkFourColors);
BENCHMARK(BM_PassAllOff);

// A whole pass in the mouse pad's effect-list mode, one step of the given kind.
void BM_PassEffectList(benchmark::State& state) {
  Bench b(5);
  LightEffectStep step;
  step.LEDREGMode = static_cast<uint8_t>(state.range(0));
  step.LEDBrightness = 4;
  step.LEDSpeed = 4;
  step.LEDMultiColor = static_cast<uint8_t>(state.range(1));
  step.Time = -1;
  b.engine.SetEffectList({step});
  for (auto _ : state) {
    b.engine.RunLightPass();
    benchmark::DoNotOptimize(b.frame.Get(169));
  }
}
BENCHMARK(BM_PassEffectList)
    ->ArgNames({"kind", "multi"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({5, 0});

// Static colour under 170 per-key records of every kind in turn.
void BM_PassMixedKeyEffects(benchmark::State& state) {
  Bench b(3);
  std::vector<LightListEntry> records(170);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].LEDREGMode = static_cast<uint8_t>(i % 5);
    records[i].LEDBrightness = 4;
    records[i].LEDSpeed = static_cast<uint8_t>(i % 5);
    records[i].LEDMultiColor = static_cast<uint8_t>(i % 2);
    records[i].present = i % 7 != 0;
  }
  b.engine.SetKeyEffects(records);
  for (auto _ : state) {
    b.engine.RunLightPass();
    benchmark::DoNotOptimize(b.frame.Get(169));
  }
}
BENCHMARK(BM_PassMixedKeyEffects);

}  // namespace

BENCHMARK_MAIN();
