#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace DuiLib {

// Device pixels a merged band may span vertically. Qt's raster engine hands
// a fill of 96 or more scanline spans to its thread pool when called from
// the window's thread; bands below that height keep every fill on this
// thread, where waking the pool costs more than the fill.
inline constexpr int kMaxPaintBandHeight = 95;

// The rectangles one frame repaints for a dirty region: its rectangles
// merged into bands (one per row of small controls, such as a row of keys),
// each painted with one plain rectangular clip. Rectangles merge while they
// touch or overlap vertically, lie at most `maxHeight` apart horizontally and
// the band stays at most `maxHeight` tall; a taller rectangle stays alone.
// The bands cover the region and may cover some pixels around it.
std::vector<QRect> PaintBands(const QRegion& dirty, int maxHeight = kMaxPaintBandHeight);

}  // namespace DuiLib
