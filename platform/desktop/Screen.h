#pragma once

#include <functional>

#include "platform/message/WinTypes.h"

namespace platform {

// A rectangle in logical pixels: left and top inclusive, right and bottom exclusive.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// One monitor: its full rectangle and the part that panels leave free.
struct ScreenGeometry {
  ScreenRect full;
  ScreenRect available;
};

// The primary screen in logical pixels; 1920 x 1080 when no screen is known
// (no application object or no display). UI thread.
ScreenGeometry PrimaryScreenGeometry();

// The pointer's position on the screen, or the primary screen's centre when
// the platform cannot tell.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};
ScreenPoint CursorPosition();

// Replaces the screen the program sees (tests); an empty function restores the
// real one. Returns the previous replacement.
using ScreenGeometrySource = std::function<ScreenGeometry()>;
ScreenGeometrySource SetScreenGeometrySource(ScreenGeometrySource source);

// Posts `msg` (0, 0) to the window whenever a screen is added or removed or a
// screen's geometry changes; null window stops. UI thread.
void PostOnDisplayChange(HWND hwnd, UINT msg);

}  // namespace platform
