#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceTypes.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyDevice.h"

// Six notification readers with nothing to read: the keyboard's and the
// mouse's on both links of silent simulated devices, the mouse pad's and the
// headset's on links that failed to open. Prints the process CPU time they
// take while the main thread sleeps.
//   bench_notification_readers [seconds, default 10]
namespace {

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

sim::SimDevice::Identity Identity(uint16_t product, uint16_t receiver, const char* name) {
  sim::SimDevice::Identity identity;
  identity.vendorId = 0x320F;
  identity.productId = product;
  identity.receiverProductId = receiver;
  identity.descriptor = &sim::kVendorInterfaceDescriptor;
  identity.name = name;
  return identity;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  platform::hid::SimulatedBus bus;
  platform::hid::SetCurrentHidBus(&bus);
  sim::SimKeyDevice keyboard(bus, Identity(0x505B, 0x50EC, "keyboard"),
                             sim::SimKeyDevice::Kind::Keyboard);
  sim::SimKeyDevice mouse(bus, Identity(0x7074, 0x221D, "mouse"), sim::SimKeyDevice::Kind::Mouse);
  if (!keyboard.Plug() || !mouse.Plug()) {
    std::fprintf(stderr, "cannot plug the simulated devices\n");
    return 1;
  }
  constexpr size_t kConsumer = 2;
  const std::string nowhere = "hid#vid_320f&pid_1004&mi_01&col03#nowhere#none";
  {
    CQuillmarUSBDevice keyboardPage;
    CQuillmarUSBDevice mousePage;
    CQuillmarUSBDevice padPage;
    CQuillmarUSBDevice headsetPage;
    keyboardPage.SetDeviceType(DEVTYPE_KEYBOARD, 0);
    mousePage.SetDeviceType(DEVTYPE_MOUSE, 0);
    padPage.SetDeviceType(DEVTYPE_MOUSEPAD, 0);
    headsetPage.SetDeviceType(DEVTYPE_HEADSET, 0);
    keyboardPage.OpenNotificationInterface(keyboard.CablePaths().at(kConsumer), DEVTYPE_KEYBOARD);
    keyboardPage.OpenNotificationInterface(keyboard.ReceiverPaths().at(kConsumer),
                                           DEVTYPE_KEYBOARD_RECEIVER);
    mousePage.OpenNotificationInterface(mouse.CablePaths().at(kConsumer), DEVTYPE_MOUSE);
    mousePage.OpenNotificationInterface(mouse.ReceiverPaths().at(kConsumer),
                                        DEVTYPE_MOUSE_RECEIVER);
    padPage.OpenNotificationInterface(nowhere);
    headsetPage.OpenNotificationInterface(nowhere);
    // Let the readers reach their waits before measuring.
    while (bus.WaitingReaders() < 4) std::this_thread::yield();

    const double startCpu = ProcessCpuMs();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = ProcessCpuMs() - startCpu;
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("six idle notification readers: %.3f ms CPU in %.0f ms (%zu waiting in reads)\n",
                cpu, wall, bus.WaitingReaders());

    const double stopStart = ProcessCpuMs();
    const auto stopWall = std::chrono::steady_clock::now();
    keyboardPage.StopNotificationReaders();
    mousePage.StopNotificationReaders();
    padPage.StopNotificationReaders();
    headsetPage.StopNotificationReaders();
    std::printf(
        "stopping all six: %.3f ms wall, %.3f ms CPU\n",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopWall)
            .count(),
        ProcessCpuMs() - stopStart);
  }
  platform::hid::SetCurrentHidBus(nullptr);
  return 0;
}
