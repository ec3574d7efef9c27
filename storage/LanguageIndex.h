#pragma once

#include <cstdint>
#include <string_view>

#include <json/value.h>

#include "dui/CDuiString.h"
#include "platform/settings/MessagesLocale.h"

namespace platform {
class SettingsStore;
}

// The language id looked up when the store holds no "LANGUAGE" value, the
// user's locale names no listed language and the list has no English.
inline constexpr int kUnsetLanguageId = 520;

// The "Language_ID" of the entry of a "Language" array whose "Language_name"
// fits a POSIX locale: "zh_CN.UTF-8" finds "zh_CN", then "zh", then the
// first "zh_..." entry (case ignored). A locale that fits none, C and POSIX
// take the entry named "en"; kUnsetLanguageId when there is none either.
int64_t LanguageIdForLocale(const Json::Value& languages, std::string_view locale);

// The interface language index: the position in the language list's
// "Language" array of the first element whose "Language_ID" equals the
// store's DWORD "LANGUAGE" under the program key. With no such value (a
// first start) the language of the user's locale is taken. 0 without a
// store, key, readable list or match.
int LanguageIndexFromSettings(platform::SettingsStore* store,
                              const DuiLib::CDuiString& languageConfigPath,
                              const std::string& locale = platform::MessagesLocale());
