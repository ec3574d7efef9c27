#include <benchmark/benchmark.h>

#include <vector>

#include "device/CHidDevice.h"
#include "device/CHidTransport.h"
#include "platform/hid/HidrawBus.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimDevice.h"

// One command and its reply through the transport, the simulated bus and the
// firmware simulator, trace off (the default sink writes nowhere).
static void BM_TransactSimulated(benchmark::State& state) {
  platform::hid::SimulatedBus bus;
  auto* previous = platform::hid::SetCurrentHidBus(&bus);
  sim::SimDevice device(
      bus, {0x320F, 0x505B, 0, 0x0100, 1, &sim::kVendorInterfaceDescriptor, false, "keyboard"});
  device.Plug();
  {
    CHidTransport transport;
    transport.cableInterface.OpenHidDevice(device.CablePaths()[3], true, true, true, false);
    transport.open = 1;
    transport.SetLinkMode(1);
    uint8_t status[4];
    for (auto _ : state) {
      if (transport.ReadStatus(status, 4, 0) != 1) state.SkipWithError("transaction failed");
      device.ClearRequests();
    }
  }
  platform::hid::SetCurrentHidBus(previous);
}
BENCHMARK(BM_TransactSimulated);

// Decoding one consumer-control notification report.
static void BM_ParseInputUsagesConsumer(benchmark::State& state) {
  auto descriptor = platform::hid::ParseReportDescriptor(sim::kVendorInterfaceDescriptor);
  const HidPreparsedData& consumer = descriptor->collections[2];
  HidDataItem item;
  item.isButton = true;
  item.usagePage = 0x0C;
  item.reportId = 3;
  item.usageMin = 0;
  item.usageMax = 0x7FFF;
  item.usageCapacity = 1;
  item.usages.assign(1, 0);
  const uint8_t report[3] = {3, 0x01, 0x04};
  for (auto _ : state) {
    bool ok = CHidDevice::ParseInputUsages(report, 3, HidReportType::Input, &item, 1, &consumer);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(item.usages[0]);
  }
}
BENCHMARK(BM_ParseInputUsagesConsumer);

// Listing the sysfs fixture once its HID devices are in the cache.
static void BM_EnumerateFixtureWarm(benchmark::State& state) {
  platform::hid::HidrawBus bus(TQ580_SYSFS_FIXTURE, "/nonexistent-dev");
  (void)bus.Enumerate();
  for (auto _ : state) {
    auto paths = bus.Enumerate();
    benchmark::DoNotOptimize(paths);
  }
}
BENCHMARK(BM_EnumerateFixtureWarm);

BENCHMARK_MAIN();
