// The keyboard simulator with a state folder, as the end-to-end tests run it:
// 1,000 and 10,000 requests handed straight to the firmware side, each
// logged and its state written out. Live light frames (the music mode's
// stream: ten 56-byte chunks a frame) change no state; parameter writes do.
// The folder lies on a disk (/var/tmp) unless TQ580_BENCH_DIR names another
// parent, as the tests' folders do.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyboard.h"

namespace {

std::string StateFolder() {
  const char* parent = std::getenv("TQ580_BENCH_DIR");
  std::string pattern = std::string(parent ? parent : "/var/tmp") + "/tq580-bench-XXXXXX";
  return (::mkdtemp(pattern.data()) ? pattern : std::string("/tmp/tq580-bench")) + "/";
}

std::array<uint8_t, 64> Request(uint8_t command, uint16_t offset, uint8_t fill) {
  std::array<uint8_t, 64> report{};
  report[0] = 0x04;
  report[3] = command;
  report[4] = 56;
  report[5] = static_cast<uint8_t>(offset & 0xFF);
  report[6] = static_cast<uint8_t>(offset >> 8);
  for (size_t i = 8; i < report.size(); ++i) report[i] = static_cast<uint8_t>(fill + i);
  uint32_t sum = 0;
  for (size_t i = 3; i < report.size(); ++i) sum += report[i];
  report[1] = static_cast<uint8_t>(sum & 0xFF);
  report[2] = static_cast<uint8_t>((sum >> 8) & 0xFF);
  return report;
}

// Wall time of state.range(0) requests into a fresh simulator; every
// `chunks` consecutive requests make one frame or one block.
void Run(benchmark::State& state, uint8_t command, uint16_t chunkStride) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = StateFolder();
    {
      platform::hid::SimulatedBus bus;
      sim::SimKeyboard keyboard(
          bus, {0x320F, 0x505B, 0, 0x0100, 1, &sim::kVendorInterfaceDescriptor, false, "keyboard"});
      keyboard.Plug();
      keyboard.SetStateFolder(folder);
      state.ResumeTiming();
      for (int i = 0; i < count; ++i) {
        const auto report = Request(command, static_cast<uint16_t>((i % 10) * chunkStride),
                                    static_cast<uint8_t>(i / 10));
        keyboard.OnHostReport(keyboard.cableInterfaceId(), 0, report);
      }
      state.PauseTiming();
    }
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.counters["per_request"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LiveFrames(benchmark::State& state) { Run(state, 0x12, 56); }
BENCHMARK(BM_LiveFrames)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ParameterWrites(benchmark::State& state) { Run(state, 0x06, 56); }
BENCHMARK(BM_ParameterWrites)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
