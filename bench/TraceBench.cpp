#include <benchmark/benchmark.h>

#include "platform/trace/DebugOutput.h"

// The cost every caller pays when tracing is off, and with a sink installed.
static void BM_DebugOutputDisabled(benchmark::State& state) {
  for (auto _ : state) DebugOutput("命令\n");
}
BENCHMARK(BM_DebugOutputDisabled)->ThreadRange(1, 4);

static void BM_DebugOutputToSink(benchmark::State& state) {
  size_t bytes = 0;
  auto previous = platform::SetTraceSink([&bytes](std::string_view text) { bytes += text.size(); });
  for (auto _ : state) DebugOutput("04 00 00 00   00 00 00 00\n");
  platform::SetTraceSink(std::move(previous));
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_DebugOutputToSink);

BENCHMARK_MAIN();
