#pragma once

#include <QPainter>
#include <QRegion>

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
  // What changed within it, in device pixels, when the target keeps the
  // pixels it showed (null: all of it). A plain background need not be
  // filled again outside it where nothing else paints.
  const QRegion* dirty = nullptr;
  // While set, everything painted lies under this control's opaque
  // background: controls painted before it skip their own layers.
  const CControlUI* coveredUntil = nullptr;
};

}  // namespace DuiLib
