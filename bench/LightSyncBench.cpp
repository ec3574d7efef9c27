#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/light_sync/LightSyncRunner.h"
#include "device/CHidTransport.h"
#include "device/CQuillmarUSBDevice.h"
#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"

// Not a Google Benchmark: the light synchronisation on the real clock with a
// keyboard (170 LEDs), a mouse (15), a mouse pad (15) and a headset (13), all
// connected and synchronised on the colour cycle at speed 4 (a step on every
// tick); reports the CPU time of the process (the main thread sleeps) and the
// thread's wake-ups and steps per second, then the same with no device
// synchronised.
//   bench_light_sync [seconds, default 10]
namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Phase(const char* title, const LightSyncRunner& runner, int seconds) {
  const uint64_t wakes = runner.WakeCount();
  const uint64_t steps = runner.StepCount();
  const double cpu = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double used = ProcessCpuSeconds() - cpu;
  std::printf("%s: %.1f s, CPU %.4f s = %.3f %% of one core, %.1f wake-ups/s, %.1f steps/s\n",
              title, wall, used, 100.0 * used / wall,
              static_cast<double>(runner.WakeCount() - wakes) / wall,
              static_cast<double>(runner.StepCount() - steps) / wall);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  std::mutex lock;
  std::vector<std::unique_ptr<CQuillmarUSBDevice>> pages;
  LightSyncRunner::PageList lists[4];
  const int leds[4] = {15, 170, 15, 13};  // mouse, keyboard, mouse pad, headset
  for (int kind = 0; kind < 4; ++kind) {
    pages.push_back(std::make_unique<CQuillmarUSBDevice>());
    pages.back()->SetLedCount(leds[kind]);
    pages.back()->commandTransport.SetOpen(1);
    pages.back()->commandTransport.SetLightSyncFlag(1);
    lists[kind].push_back(pages.back().get());
  }
  SetLightSyncState({SAME_MODE_COLOR_CYCLE, 4, 4, 0, 0, 0, 0, 0});
  LightSyncRunner runner({&lists[0], &lists[1], &lists[2], &lists[3], &lock},
                         CHidTransport::LightSyncRaised());
  platform::Event stop(true);
  platform::WorkerThread thread;
  thread.Start("light-sync", [&] { runner.Run(stop); }, &stop);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Phase("four devices synchronised, colour cycle", runner, seconds);
  for (auto& page : pages) page->commandTransport.SetLightSyncFlag(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Phase("none synchronised", runner, seconds / 2 > 0 ? seconds / 2 : 1);
  stop.Set();
  thread.JoinFor(2000);
  return 0;
}
