#include "dui/window/PaintBands.h"

#include <algorithm>

namespace DuiLib {
namespace {

bool Mergeable(const QRect& a, const QRect& b, int maxHeight) {
  const bool rowsMeet = a.top() <= b.bottom() + 1 && b.top() <= a.bottom() + 1;
  const int gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1;
  return rowsMeet && gap <= maxHeight && a.united(b).height() <= maxHeight;
}

}  // namespace

std::vector<QRect> PaintBands(const QRegion& dirty, int maxHeight) {
  std::vector<QRect> bands;
  for (const QRect& rect : dirty) {
    QRect band = rect;
    // A grown band may now reach bands made before it: fold them in until none does.
    for (bool merged = true; merged;) {
      merged = false;
      for (auto it = bands.begin(); it != bands.end(); ++it) {
        if (!Mergeable(*it, band, maxHeight)) continue;
        band = band.united(*it);
        bands.erase(it);
        merged = true;
        break;
      }
    }
    bands.push_back(band);
  }
  return bands;
}

}  // namespace DuiLib
