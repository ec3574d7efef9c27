#include "device/keyboard/KeyButtonMarks.h"

namespace {

bool AtDefault(const KeyListEntry& entry) {
  return KeyCodeEntry::Equals(entry.current, entry.defaults);
}

// The flag that shows the edit: key-unset on the key page, key-set on the
// second layer.
template <int KeyMarks::*Shown>
KeyMarks Select(KeyMarks marks, size_t button, size_t selected, std::span<const KeyListEntry> list,
                bool compareHighBytes) {
  if (button >= list.size()) return KeyMarks{};
  const KeyListEntry& entry = list[button];
  if (marks.pending == 0) {
    if (button == selected) {
      marks.*Shown = 0;
      marks.pending = 1;
    }
    return marks;
  }
  const bool atDefault = AtDefault(entry);
  if (atDefault) {
    marks.*Shown = 1;
    marks.pending = 0;
  }
  if (button == selected) {
    const bool sameHigh =
        !compareHighBytes || (entry.current.code >> 8) == (entry.defaults.code >> 8);
    if (atDefault && sameHigh) {
      marks.*Shown = 1;
      marks.pending = 0;
    } else {
      marks.*Shown = 0;
      marks.pending = 1;
    }
  }
  return marks;
}

}  // namespace

KeyMarks MarksAfterSelect(KeyMarks marks, size_t button, size_t selected,
                          std::span<const KeyListEntry> list) {
  return Select<&KeyMarks::keyUnset>(marks, button, selected, list, true);
}

KeyMarks MarksAfterSecondLayerSelect(KeyMarks marks, size_t button, size_t selected,
                                     std::span<const KeyListEntry> list) {
  return Select<&KeyMarks::keySet>(marks, button, selected, list, false);
}

KeyMarks MarksAfterDownload(size_t button, std::span<const KeyListEntry> list) {
  KeyMarks marks;
  if (button < list.size()) marks.keySet = AtDefault(list[button]) ? 1 : 0;
  return marks;
}
