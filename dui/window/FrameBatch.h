#pragma once

#include <QWindow>

namespace DuiLib {

// Windows dirtied while a batch is open paint when the outermost batch
// closes, in the same wake-up of the UI thread, instead of on the window
// system's frame request a few milliseconds later (a timer and a wake-up of
// its own). Where the compositor paces the frames (Wayland) windows ask it
// as always. UI thread only.
class FrameBatch {
 public:
  FrameBatch();
  ~FrameBatch();
  FrameBatch(const FrameBatch&) = delete;
  FrameBatch& operator=(const FrameBatch&) = delete;

  // A window's first invalidation of a frame: true when an open batch takes
  // its update request.
  static bool Hold(QWindow* window);
};

}  // namespace DuiLib
