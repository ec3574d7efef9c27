#pragma once

#include <cstddef>
#include <span>

#include "storage/KeyCodeEntry.h"

// The three flags of a key button: key-set 0 draws the reassigned overlay,
// key-unset 0 the edited overlay; pending marks an edit not yet downloaded.
struct KeyMarks {
  int keySet = 1;
  int keyUnset = 1;
  int pending = 0;
  friend bool operator==(const KeyMarks&, const KeyMarks&) = default;
};

// The marks of button `button` after key `selected` is chosen on the key
// page. A button beyond the list gets the plain marks.
KeyMarks MarksAfterSelect(KeyMarks marks, size_t button, size_t selected,
                          std::span<const KeyListEntry> list);

// The same on the second layer: the key-set flag plays the key-unset flag's
// part and the code high bytes are not compared.
KeyMarks MarksAfterSecondLayerSelect(KeyMarks marks, size_t button, size_t selected,
                                     std::span<const KeyListEntry> list);

// After a download: only reassigned keys keep a mark.
KeyMarks MarksAfterDownload(size_t button, std::span<const KeyListEntry> list);
