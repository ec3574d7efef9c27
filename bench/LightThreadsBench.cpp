#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "device/CHidTransport.h"
#include "device/light/LedFrame.h"
#include "device/light/LightEngine.h"
#include "device/light/LightThread.h"

// Not a Google Benchmark: four light threads (keyboard, mouse, mouse pad,
// headset) run a moving effect on the real clock; reports their CPU time and
// wake-ups per second, then the same while closed and while synchronised.
//   bench_light_threads [seconds, default 10]
namespace {

struct Device {
  Device(LightKind kind, size_t leds, uint8_t mode) : engine(kind, frame), thread(engine, transport) {
    frame.Resize(leds);
    LightInfo info;
    info.SelectItem = mode;
    info.Light = 4;
    info.Speed = 4;
    info.MultiColor = 1;
    engine.SetLightInfo(info);
    transport.SetOpen(1);
  }
  const char* name() const {
    switch (engine.kind()) {
      case LightKind::Keyboard: return "keyboard";
      case LightKind::Mouse: return "mouse";
      case LightKind::MousePad: return "mouse pad";
      case LightKind::Headset: return "headset";
    }
    return "";
  }
  LedFrame frame;
  LightEngine engine;
  CHidTransport transport;
  LightThread thread;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs for `seconds` with the main thread asleep; prints CPU share and wake-ups.
void Phase(const char* title, std::vector<std::unique_ptr<Device>>& devices, int seconds) {
  std::vector<uint64_t> wakes;
  for (auto& d : devices) wakes.push_back(d->thread.WakeCount());
  const double cpu = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double used = ProcessCpuSeconds() - cpu;
  std::printf("%s: %.1f s, CPU of all four threads %.3f s = %.3f %% of one core\n", title, wall,
              used, 100.0 * used / wall);
  for (size_t i = 0; i < devices.size(); ++i) {
    std::printf("  %-9s %6.1f wake-ups/s\n", devices[i]->name(),
                static_cast<double>(devices[i]->thread.WakeCount() - wakes[i]) / wall);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  std::vector<std::unique_ptr<Device>> devices;
  devices.push_back(std::make_unique<Device>(LightKind::Keyboard, 170, 1));
  devices.push_back(std::make_unique<Device>(LightKind::Mouse, 15, 1));
  devices.push_back(std::make_unique<Device>(LightKind::MousePad, 15, 1));
  devices.push_back(std::make_unique<Device>(LightKind::Headset, 13, 1));
  for (auto& d : devices) d->thread.StartLightThread();
  Phase("moving effect", devices, seconds);

  for (auto& d : devices) d->transport.SetOpen(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Phase("closed", devices, seconds / 2 > 0 ? seconds / 2 : 1);
  for (auto& d : devices) {
    d->transport.SetOpen(1);
    d->transport.SetLightSyncFlag(1);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Phase("synchronised", devices, seconds / 2 > 0 ? seconds / 2 : 1);
  for (auto& d : devices) d->thread.StopLightThread();
  return 0;
}
