#pragma once

#include <cstdint>
#include <memory>

#include "platform/clock/Clock.h"
#include "platform/hid/HidBus.h"
#include "platform/sync/Event.h"

namespace platform::hid {

enum class HotplugWake { Stop, Change, Deadline };

// What wakes device discovery: a change of the HID interfaces, its stop event
// or a deadline. On hidraw the changes come from udev's "hidraw" events; the
// bus's own change event (simulated plugs, a handle that lost its device)
// counts as well.
class HotplugMonitor {
 public:
  virtual ~HotplugMonitor() = default;

  // The longest time discovery may go without a pass: kNeverMs when every
  // change is reported, 100 ms when some may be missed (no udev daemon, no
  // monitor at all).
  virtual uint64_t PassPeriodMs() const = 0;

  // Waits until a change, the stop event or deadlineMs on the current clock
  // (kNeverMs: none). Pending change events are taken, so one burst of them
  // (or lost ones, ENOBUFS) makes one wake-up.
  virtual HotplugWake Wait(Event& stop, uint64_t deadlineMs) = 0;
};

inline constexpr uint64_t kPollingPassMs = 100;

// The monitor for a bus: udev for hidraw ("udev" events when a udev daemon
// runs, else the kernel's with the 100 ms pass kept), only the bus's change
// event for other buses.
std::unique_ptr<HotplugMonitor> MakeHotplugMonitor(HidBus& bus);

}  // namespace platform::hid
