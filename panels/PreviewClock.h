#pragma once

#include "platform/message/WinTypes.h"

namespace DuiLib {

class CDeviceOptionUI;

// One frame clock for the light previews of every device-bar item, so four
// devices wake the UI thread once per tick instead of four times. Each
// member keeps its own period (10 ms on cable, 50 ms through the receiver).
// A device streamed to gets every frame, so while one streams the clock
// ticks every 10 ms; while previews are only looked at it ticks at the
// screen's preview pace, and a shown page repaints at most that often
// whatever the tick; while no member wants frames (no preview looked at,
// no stream to a device) it only looks in every 100 ms. The clock's timer
// rides on one of its members. UI thread only.
class PreviewClock {
 public:
  static constexpr UINT kTimerId = 1010;  // on the hosting item
  static constexpr UINT kTickMs = 10;
  // The on-screen preview's frame interval (about 30 a second: the light
  // threads compute 64, which the eye does not need on a picture of keys).
  static constexpr UINT kPreviewTickMs = 33;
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
