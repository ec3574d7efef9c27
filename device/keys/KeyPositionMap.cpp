#include "device/keys/KeyPositionMap.h"

#include <algorithm>

KeyPositionMap BuildKeyPositionMap(const KeyKindRow& row, std::span<const uint8_t> table,
                                   int keyCount) {
  const int size =
      row.mapSize > 0 ? row.mapSize : std::max(keyCount, static_cast<int>(row.defaults.size()));
  KeyPositionMap map(static_cast<size_t>(std::max(size, 0)), row.none);
  const int positions = std::min({keyCount, static_cast<int>(table.size() / 3), kMaxKeyPositions});
  const size_t keys = std::min(map.size(), row.defaults.size());
  for (size_t key = 0; key < keys; ++key) {
    const KeyAssignment& wanted = row.defaults[key];
    for (int p = 0; p < positions; ++p) {
      const uint8_t* bytes = table.data() + 3 * p;
      if (KeyAssignment{bytes[0], bytes[1], bytes[2]} == wanted) {
        map[key] = p;
        break;
      }
    }
  }
  return map;
}
