#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <vector>

namespace DuiLib {

class CPaintManagerUI;

// The whole window painted at its DPI (client size x dpi / 96 pixels), as the
// screen shows it; for screenshots and benchmarks.
QImage RenderWindowImage(CPaintManagerUI& manager);
// Repaints one rectangle (layout units) into an image of the whole window.
void RenderWindowRect(CPaintManagerUI& manager, QImage& image, const struct UIRect& rc);
// Repaints rectangles of the window (device pixels) with a painter on its
// pixels: each is cleared and painted on its own, clipped to it. Images are
// rasterised at `pixelScale` device pixels per layout unit. Returns what was
// painted, in layout units. With `dirty` (device pixels, within the
// rectangles) the painter's target keeps its pixels: only what lies in
// `dirty` has changed. A rectangle no control covers starts as `base`
// (transparent for a window with alpha, opaque for one without).
QRegion PaintWindowRects(QPainter& painter, CPaintManagerUI& manager, double pixelScale,
                         const std::vector<QRect>& rects, const QRegion* dirty = nullptr,
                         const QColor& base = Qt::transparent);

}  // namespace DuiLib
