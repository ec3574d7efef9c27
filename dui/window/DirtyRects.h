#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace DuiLib {

// The rectangles invalidated within one frame, merged into a region once,
// when the frame is painted. A region grown one rectangle at a time rebuilds
// its bands on nearly every addition; the list sorted top to bottom and left
// to right is mostly the region's bands as they are (rows of keys).
class DirtyRects {
 public:
  void Add(const QRect& rect) {
    if (!rect.isEmpty()) rects_.push_back(rect);
  }
  bool IsEmpty() const { return rects_.empty(); }
  void Clear() { rects_.clear(); }
  // The union of what was added since the last call; the list is empty after.
  QRegion Take();

 private:
  std::vector<QRect> rects_;
  std::vector<QRect> banded_;  // Take's, kept for their capacity
  std::vector<QRect> others_;
};

}  // namespace DuiLib
