#include "dui/render/WindowRender.h"

#include <cmath>

#include "dui/core/CContainerUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/render/UIPaintContext.h"

namespace DuiLib {

QImage RenderWindowImage(CPaintManagerUI& manager) {
  manager.UpdateLayout();
  const double scale = manager.GetDPIObj()->GetDPI() / 96.0;
  const SIZE size = manager.GetClientSize();
  QImage image(static_cast<int>(std::lround(size.cx * scale)),
               static_cast<int>(std::lround(size.cy * scale)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  RenderWindowRect(manager, image, RECT{0, 0, size.cx, size.cy});
  return image;
}

void RenderWindowRect(CPaintManagerUI& manager, QImage& image, const RECT& rc) {
  const double scale = manager.GetDPIObj()->GetDPI() / 96.0;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  painter.setClipRect(QRectF(rc.left, rc.top, rc.Width(), rc.Height()));
  UIPaintContext context{&painter, &manager, scale, rc};
  manager.Paint(&context, rc);
}

namespace {

void Clear(QPainter& painter, const QRect& rect, const QColor& base) {
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect, base);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The last control painted whose opaque background covers rc: the topmost
// visible control holding rc at each depth, deepest such first. Whatever is
// painted before it is hidden; null when nothing covers rc.
const CControlUI* CoverOf(CPaintManagerUI& manager, const RECT& rc) {
  static const CDuiString kContainer("Container");  // made once: asked at every level every frame
  const CControlUI* cover = nullptr;
  CControlUI* at = manager.GetRoot();
  while (at && at->IsVisible()) {
    if (at->CoversOpaquely(rc)) cover = at;
    auto* container = static_cast<CContainerUI*>(at->GetInterface(kContainer));
    if (!container) break;
    CControlUI* holder = nullptr;
    for (int i = container->GetCount() - 1; i >= 0 && !holder; --i) {
      CControlUI* item = container->GetItemAt(i);
      const RECT& pos = item->GetPos();
      if (item->IsVisible() && pos.left <= rc.left && pos.top <= rc.top &&
          pos.right >= rc.right && pos.bottom >= rc.bottom)
        holder = item;
    }
    at = holder;
  }
  return cover;
}

}  // namespace

QRegion PaintWindowRects(QPainter& painter, CPaintManagerUI& manager, double pixelScale,
                         const std::vector<QRect>& rects, const QRegion* dirty,
                         const QColor& base) {
  const double scale = manager.GetDPIObj()->GetDPI() / 96.0;
  QRegion painted;
  // A plain rectangular clip each: a clip region of many rectangles would
  // split every fill into many spans.
  for (const QRect& rect : rects) {
    const RECT rcPaint{static_cast<long>(std::floor(rect.left() / scale)),
                       static_cast<long>(std::floor(rect.top() / scale)),
                       static_cast<long>(std::ceil((rect.right() + 1) / scale)),
                       static_cast<long>(std::ceil((rect.bottom() + 1) / scale))};
    painter.save();
    painter.setClipRect(rect);
    const CControlUI* cover = CoverOf(manager, rcPaint);
    if (!cover) Clear(painter, rect, base);
    painter.scale(scale, scale);
    UIPaintContext context{&painter, &manager, pixelScale, rcPaint};
    if (cover != manager.GetRoot()) context.coveredUntil = cover;
    if (cover) context.dirty = dirty;  // a cleared rectangle is painted whole
    manager.Paint(&context, rcPaint);
    if (context.coveredUntil) {  // the cover was not painted after all: paint everything
      context.coveredUntil = nullptr;
      context.dirty = nullptr;
      painter.save();
      painter.resetTransform();
      Clear(painter, rect, base);
      painter.restore();
      manager.Paint(&context, rcPaint);
    }
    painter.restore();
    painted += QRect(QPoint(rcPaint.left, rcPaint.top), QPoint(rcPaint.right - 1, rcPaint.bottom - 1));
  }
  return painted;
}

}  // namespace DuiLib
