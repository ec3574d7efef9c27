#include "dui/render/WindowRender.h"

#include <cmath>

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

QRegion PaintWindowRects(QPainter& painter, CPaintManagerUI& manager, double pixelScale,
                         const std::vector<QRect>& rects) {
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
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.scale(scale, scale);
    UIPaintContext context{&painter, &manager, pixelScale, rcPaint};
    manager.Paint(&context, rcPaint);
    painter.restore();
    painted += QRect(QPoint(rcPaint.left, rcPaint.top), QPoint(rcPaint.right - 1, rcPaint.bottom - 1));
  }
  return painted;
}

}  // namespace DuiLib
