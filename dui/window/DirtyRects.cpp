#include "dui/window/DirtyRects.h"

#include <algorithm>

namespace DuiLib {

QRegion DirtyRects::Take() {
  std::sort(rects_.begin(), rects_.end(), [](const QRect& a, const QRect& b) {
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
  });
  // The rectangles that already form a region's own bands (rows of equal top
  // and height with gaps between rectangles and between rows: rows of keys)
  // make the region at once; the others (a key two rows tall, overlaps) are
  // added to it one by one.
  banded_.clear();
  others_.clear();
  for (const QRect& rect : rects_) {
    const QRect* last = banded_.empty() ? nullptr : &banded_.back();
    const bool fits = last == nullptr || rect.top() > last->bottom() + 1 ||
                      (rect.top() == last->top() && rect.bottom() == last->bottom() &&
                       rect.left() > last->right() + 1);
    (fits ? banded_ : others_).push_back(rect);
  }
  QRegion region;
  if (!banded_.empty()) region.setRects(banded_.data(), static_cast<int>(banded_.size()));
  for (const QRect& rect : others_) region += rect;
  rects_.clear();  // the lists keep their capacity for the next frame
  return region;
}

}  // namespace DuiLib
