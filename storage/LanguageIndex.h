#pragma once

#include "dui/CDuiString.h"

namespace platform {
class SettingsStore;
}

// The language id looked up when the store holds no "LANGUAGE" value.
inline constexpr int kUnsetLanguageId = 520;

// The interface language index: the position in the language list's
// "Language" array of the first element whose "Language_ID" equals the
// store's DWORD "LANGUAGE" under the program key. 0 without a store, key,
// readable list or match.
int LanguageIndexFromSettings(platform::SettingsStore* store,
                              const DuiLib::CDuiString& languageConfigPath);
