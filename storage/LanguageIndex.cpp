#include "storage/LanguageIndex.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "platform/settings/SettingsStore.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

int64_t LanguageIdForLocale(const Json::Value& languages, std::string_view locale) {
  if (!languages.isArray()) return kUnsetLanguageId;
  // "uk_UA.UTF-8@euro" -> "uk_ua" and "uk".
  const std::string territory = Lower(locale.substr(0, locale.find_first_of(".@")));
  const std::string language = territory.substr(0, territory.find('_'));
  const auto find = [&](auto fits) -> std::optional<int64_t> {
    for (Json::ArrayIndex i = 0; i < languages.size(); ++i) {
      const Json::Value& name = JsonMember(languages[i], "Language_name");
      const Json::Value& id = JsonMember(languages[i], "Language_ID");
      if (name.isString() && id.isIntegral() && fits(Lower(name.asString()))) return JsonInt64(id);
    }
    return std::nullopt;
  };
  const bool named = !language.empty() && language != "c" && language != "posix";
  if (named) {
    if (auto id = find([&](const std::string& name) { return name == territory; })) return *id;
    if (auto id = find([&](const std::string& name) { return name == language; })) return *id;
    if (auto id = find([&](const std::string& name) { return name.rfind(language + "_", 0) == 0; }))
      return *id;
  }
  // A locale of no listed language reads English where the list has it.
  if (auto id = find([](const std::string& name) { return name == "en"; })) return *id;
  return kUnsetLanguageId;
}

int LanguageIndexFromSettings(platform::SettingsStore* store,
                              const DuiLib::CDuiString& languageConfigPath,
                              const std::string& locale) {
  if (!store) return 0;
  const std::optional<platform::SettingsKey> key = store->OpenKey(platform::kProgramSettingsKey);
  if (!key) return 0;
  const Json::Value config = JsonFileHelper::ReadJsonFile(languageConfigPath);
  const Json::Value& languages = JsonMember(config, "Language");
  if (!languages.isArray()) return 0;
  const std::optional<uint32_t> stored = key->QueryDword("LANGUAGE");
  const int64_t id = stored ? *stored : LanguageIdForLocale(languages, locale);
  for (Json::ArrayIndex i = 0; i < languages.size(); ++i) {
    const Json::Value& languageId = JsonMember(languages[i], "Language_ID");
    if (languageId.isIntegral() && JsonInt64(languageId) == id) return static_cast<int>(i);
  }
  if (stored) {
    DebugOutput("settings: the stored LANGUAGE " + std::to_string(*stored) +
                " is not in the language list; the first language is used\n");
  }
  return 0;
}
