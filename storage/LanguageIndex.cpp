#include "storage/LanguageIndex.h"

#include <optional>

#include "platform/settings/SettingsStore.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"

int LanguageIndexFromSettings(platform::SettingsStore* store,
                              const DuiLib::CDuiString& languageConfigPath) {
  if (!store) return 0;
  const std::optional<platform::SettingsKey> key = store->OpenKey(platform::kProgramSettingsKey);
  if (!key) return 0;
  const int64_t id = key->QueryDword("LANGUAGE").value_or(kUnsetLanguageId);
  const Json::Value config = JsonFileHelper::ReadJsonFile(languageConfigPath);
  const Json::Value& languages = JsonMember(config, "Language");
  if (!languages.isArray()) return 0;
  for (Json::ArrayIndex i = 0; i < languages.size(); ++i) {
    const Json::Value& languageId = JsonMember(languages[i], "Language_ID");
    if (languageId.isIntegral() && JsonInt64(languageId) == id) return static_cast<int>(i);
  }
  return 0;
}
