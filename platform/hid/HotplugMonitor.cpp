#include "platform/hid/HotplugMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "platform/hid/HidrawBus.h"
#include "platform/sync/ClockWait.h"
#include "platform/trace/DebugOutput.h"

namespace platform::hid {
namespace {

bool Readable(int fd) {
  pollfd descriptor{fd, POLLIN, 0};
  return poll(&descriptor, 1, 0) > 0 && (descriptor.revents & POLLIN) != 0;
}

// Without a udev daemon libudev would open a "udev" monitor that never hears
// anything; the daemon's control socket tells whether one runs.
bool UdevDaemonRuns() { return access("/run/udev/control", F_OK) == 0; }

// A libudev monitor on subsystem "hidraw".
class UdevSource {
 public:
  UdevSource() {
    udev_ = udev_new();
    if (udev_ == nullptr) return;
    daemon_ = UdevDaemonRuns();
    monitor_ = udev_monitor_new_from_netlink(udev_, daemon_ ? "udev" : "kernel");
    if (monitor_ == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
      Release();
    }
  }
  ~UdevSource() { Release(); }
  UdevSource(const UdevSource&) = delete;
  UdevSource& operator=(const UdevSource&) = delete;

  bool ok() const { return monitor_ != nullptr; }
  // True when events come from the daemon, so none is missed.
  bool daemon() const { return daemon_; }
  int fd() const { return monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1; }

  // Takes every queued event. Lost events (ENOBUFS) need nothing more: any
  // wake-up runs a full pass.
  void Drain() {
    if (monitor_ == nullptr) return;
    while (Readable(fd())) {
      udev_device* device = udev_monitor_receive_device(monitor_);
      if (device == nullptr) {
        if (errno == ENOBUFS) continue;
        break;
      }
      udev_device_unref(device);
    }
  }

 private:
  void Release() {
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (udev_ != nullptr) udev_unref(udev_);
    monitor_ = nullptr;
    udev_ = nullptr;
  }

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  bool daemon_ = false;
};

std::atomic<bool> g_tracedNoMonitor{false};

class Monitor final : public HotplugMonitor {
 public:
  Monitor(HidBus& bus, bool systemEvents) : bus_(bus) {
    if (!systemEvents) {
      period_ = kNeverMs;  // the bus reports its every change itself
      return;
    }
    udev_ = std::make_unique<UdevSource>();
    if (!udev_->ok()) {
      udev_.reset();
      if (!g_tracedNoMonitor.exchange(true))
        DebugOutput("hot-plug: no udev monitor; looking for devices every 100 ms\n");
      return;
    }
    // Kernel events may never reach a container, so they only shorten the wait.
    period_ = udev_->daemon() ? kNeverMs : kPollingPassMs;
  }

  uint64_t PassPeriodMs() const override { return period_; }

  HotplugWake Wait(Event& stop, uint64_t deadlineMs) override {
    std::vector<int> fds{stop.fd(), bus_.ChangeEvent().fd()};
    if (udev_) fds.push_back(udev_->fd());
    const int index = detail::WaitOnDescriptorsUntil(fds.data(), fds.size(), deadlineMs, [&] {
      if (stop.IsSet()) return 0;
      if (bus_.ChangeEvent().IsSet()) return 1;
      if (udev_ && Readable(udev_->fd())) return 2;
      return -1;
    });
    if (index < 0) return HotplugWake::Deadline;
    if (index == 0) return HotplugWake::Stop;
    // One wake-up takes everything pending.
    bus_.ChangeEvent().Wait(0);
    if (udev_) udev_->Drain();
    return HotplugWake::Change;
  }

 private:
  HidBus& bus_;
  std::unique_ptr<UdevSource> udev_;
  uint64_t period_ = kPollingPassMs;
};

}  // namespace

std::unique_ptr<HotplugMonitor> MakeHotplugMonitor(HidBus& bus) {
  return std::make_unique<Monitor>(bus, dynamic_cast<HidrawBus*>(&bus) != nullptr);
}

}  // namespace platform::hid
