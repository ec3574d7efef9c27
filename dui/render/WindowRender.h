#pragma once

#include <QImage>

namespace DuiLib {

class CPaintManagerUI;

// The whole window painted at its DPI (client size x dpi / 96 pixels), as the
// screen shows it; for screenshots and benchmarks.
QImage RenderWindowImage(CPaintManagerUI& manager);
// Repaints one rectangle (layout units) into an image of the whole window.
void RenderWindowRect(CPaintManagerUI& manager, QImage& image, const struct UIRect& rc);

}  // namespace DuiLib
