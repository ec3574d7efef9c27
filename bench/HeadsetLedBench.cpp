#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "device/CHidDevice.h"
#include "device/headset/HeadsetLedReport.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimDevice.h"

// Counts every allocation of the process, so a loop can show it makes none.
static std::atomic<uint64_t> allocations{0};

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// A headset whose firmware takes LED reports and keeps nothing of them, so
// the figure is the program's and the bus's.
class QuietHeadset : public sim::SimDevice {
 public:
  using SimDevice::SimDevice;

 protected:
  void OnOutputReport(std::span<const uint8_t>) override {}
};

}  // namespace

// The twelve reports of a 13-LED frame built from the shared frame.
static void BM_BuildHeadsetFrame(benchmark::State& state) {
  LedFrame frame;
  frame.Resize(13);
  for (size_t led = 0; led < 13; ++led) frame.Set(led, 0x80102030u + static_cast<uint32_t>(led));
  HeadsetLedFrameBytes reports{};
  const uint64_t before = allocations.load();
  for (auto _ : state) {
    BuildHeadsetLedReports(frame, reports);
    benchmark::DoNotOptimize(reports.data());
  }
  state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_BuildHeadsetFrame);

// A frame built and written as twelve output reports on the simulated bus.
static void BM_WriteHeadsetFrameSimulated(benchmark::State& state) {
  platform::hid::SimulatedBus bus;
  auto* previous = platform::hid::SetCurrentHidBus(&bus);
  QuietHeadset headset(bus, {0x0C76, 0x1630, 0, 0x0100, 3, &sim::kHeadsetDescriptor, false,
                             "headset"});
  headset.Plug();
  {
    CHidDevice device;
    device.OpenHidDevice(headset.CablePaths().back(), true, true, true, false);
    LedFrame frame;
    frame.Resize(13);
    HeadsetLedFrameBytes reports{};
    const uint64_t before = allocations.load();
    for (auto _ : state) {
      BuildHeadsetLedReports(frame, reports);
      for (size_t r = 0; r < kHeadsetLedReportCount; ++r) {
        if (!device.SetOutputReport(reports.data() + r * kHeadsetLedReportSize,
                                    kHeadsetLedReportSize)) {
          state.SkipWithError("report not written");
        }
      }
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
  }
  platform::hid::SetCurrentHidBus(previous);
}
BENCHMARK(BM_WriteHeadsetFrameSimulated);

BENCHMARK_MAIN();
