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

}  // namespace DuiLib
