#pragma once

#include <QPainter>

#include "dui/core/UIDefs.h"

namespace DuiLib {

class CControlUI;
class CPaintManagerUI;

// What controls paint into: a painter whose coordinates are layout units (96
// DPI), scaled underneath to the window's DPI and device pixel ratio.
struct UIPaintContext {
  QPainter* painter = nullptr;
  CPaintManagerUI* manager = nullptr;
  // Device pixels per layout unit; images are rasterised at this scale.
  double pixelScale = 1.0;
  // The region being repainted, in layout units.
  RECT rcPaint;
  // While set, everything painted lies under this control's opaque
  // background: controls painted before it skip their own layers.
  const CControlUI* coveredUntil = nullptr;
};

}  // namespace DuiLib
