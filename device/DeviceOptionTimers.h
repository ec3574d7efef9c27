#pragma once

#include <cstdint>

// Control timers of a device's tab button in the device bar. The tab button
// handles them; the device arms the resync timer when the device asks to be
// read again.
enum DeviceOptionTimer : uint32_t {
  TIMER_PUSH_LIGHT_FRAME = 1000,
  TIMER_DEVICE_CONNECTED = 1001,
  TIMER_RESYNC_FROM_DEVICE = 1002,
  TIMER_DEVICE_1003 = 1003,
  TIMER_DEVICE_1004 = 1004,
  TIMER_READ_STATUS = 1005,
  TIMER_LINK_STATUS = 1007,
};
