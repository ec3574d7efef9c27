#pragma once

#include "platform/message/WinTypes.h"

namespace DuiLib {

class CDeviceOptionUI;

// One frame clock for the light previews of every device-bar item, so four
// devices wake the UI thread once per 10 ms instead of four times. Each
// member keeps its own period (10 ms on cable, 50 ms through the receiver).
// While no member wants frames (no preview looked at, no stream to a
// device) the clock only looks in every 100 ms. The clock's timer rides on
// one of its members. UI thread only.
class PreviewClock {
 public:
  static constexpr UINT kTimerId = 1010;  // on the hosting item
  static constexpr UINT kTickMs = 10;
  static constexpr UINT kIdleTickMs = 100;

  // Joins (or changes the period of) an item; it wants frames until its
  // first tick says otherwise.
  static void Join(CDeviceOptionUI* item, UINT periodMs);
  static void Leave(CDeviceOptionUI* item);
  static bool IsMember(const CDeviceOptionUI* item);
  // Back to the 10 ms tick at once: something may want frames again.
  static void Wake();
  // The hosting item's timer fired.
  static void Tick();
  // The period the clock's timer runs at (0: not armed).
  static UINT ArmedMs();
};

}  // namespace DuiLib
