#pragma once

#include "panels/keyset/KeySettingInputs.h"
#include "storage/KeyCodeEntry.h"

// The current entry built from a function type and the panel's inputs: group,
// value and the low byte of code are replaced, the rest of current is kept.
// Type 0 and any type outside 1-11 answer the default entry whole. A
// selection outside its table (none selected, no macro, no gun) leaves the
// current entry as it was. Numbers beyond what their byte holds are clamped,
// and the clamped number is written back into inputs so the panel can show
// what was stored.
KeyCodeEntry EncodeKeySetting(int type, KeySettingInputs& inputs, const KeyCodeEntry& current,
                              const KeyCodeEntry& defaults);
