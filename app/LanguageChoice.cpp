#include <filesystem>
#include <optional>

#include "app/LanguageChoice.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/desktop/ToolkitLanguage.h"
#include "platform/paths/DataFolders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/LanguageIndex.h"
#include "storage/ShellServices.h"

using namespace DuiLib;

namespace {

struct UiFont {
  int id;  // kDefaultFontId: the default font
  int size;
  bool bold;
  bool underline;
};
constexpr int kDefaultFontId = -1;
// Pixel heights at 96 DPI, in the order they are made.
constexpr UiFont kUiFonts[] = {
    {0, 15, false, false},  {kDefaultFontId, 11, false, false},
    {1, 14, false, true},   {2, 18, false, false},
    {3, 30, false, false},  {4, 16, false, false},
    {5, 20, false, false},  {6, 22, false, false},
    {7, 14, false, false},  {8, 12, false, false},
    {9, 11, false, false},  {10, 10, false, false},
    {11, 28, false, false}, {50, 10, true, false},
    {51, 9, false, false},
};

// Texts shown where a language file lacks an id: the English catalogue's.
constexpr const char* kFallbackLanguageFile = "lan_en.xml";

Json::Value ReadLanguageConfig(const std::string& defaultDataFolder) {
  return JsonFileHelper::ReadJsonFile(defaultDataFolder + "Language.config");
}

// The list the settings window offers: the shipped Language.config's.
int LanguageCount() {
  const Json::Value config =
      JsonFileHelper::ReadJsonFile(platform::GetDefaultDataFolder() + "Language.config");
  const Json::Value& list = JsonMember(config, "Language");
  return list.isArray() ? static_cast<int>(list.size()) : 0;
}

// The language's texts, English where it lacks an id; false when its file
// cannot be read.
bool LoadLanguageTexts(const CDuiString& name, const CDuiString& file) {
  CResourceManager* resources = CResourceManager::GetInstance();
  resources->LoadFallbackLanguage(kFallbackLanguageFile);
  resources->SetLanguage(name);
  return resources->LoadLanguage(file);
}

}  // namespace

void LoadStoredLanguageTexts(const std::string& defaultDataFolder) {
  const int index =
      LanguageIndexFromSettings(ShellSettingsStore(), defaultDataFolder + "Language.config");
  const Json::Value config = ReadLanguageConfig(defaultDataFolder);
  const Json::Value& entry = JsonItem(JsonMember(config, "Language"), index);
  if (!LoadLanguageTexts(CDuiString(JsonString(entry, "Language_name")),
                         CDuiString(JsonString(entry, "Language_file")))) {
    DebugOutput("language: entry " + std::to_string(index) +
                " of Language.config cannot be read; English texts\n");
  }
}

int LanguageChoice::ChooseStored() {
  current_ = ReadLanguageIndex();
  SetCurrentLanguageIndex(current_);
  return current_;
}

std::optional<int> LanguageChoice::Choose(size_t index) {
  const int count = LanguageCount();
  if (index >= static_cast<size_t>(count)) {
    DebugOutput("language: index " + std::to_string(index) + " is not in Language.config (" +
                std::to_string(count) + " languages)\n");
    return std::nullopt;
  }
  const int previous = current_;
  current_ = static_cast<int>(index);
  SetCurrentLanguageIndex(current_);
  return previous;
}

// A value of another type reads as missing: no entry has the id then.
int LanguageChoice::ReadLanguageIndex() {
  return LanguageIndexFromSettings(ShellSettingsStore(),
                                   owner_.GetDefaultDataFolder() + "Language.config");
}

void LanguageChoice::WriteLanguageId(int id) {
  platform::SettingsStore* store = ShellSettingsStore();
  std::optional<platform::SettingsKey> key =
      store ? store->OpenKey(platform::kProgramSettingsKey) : std::nullopt;
  if (!key) return;
  if (key->SetDword("LANGUAGE", static_cast<uint32_t>(id))) DebugOutput("写成功！");
}

void LanguageChoice::SetUiFont(const CDuiString& face) {
  DuiLib::CPaintManagerUI& skin = owner_.Skin();
  skin.RemoveAllFonts(true);
  skin.RemoveAllFonts(false);
  for (const UiFont& font : kUiFonts) {
    if (font.id == kDefaultFontId)
      skin.SetDefaultFont(face, font.size, font.bold, font.underline, false, true);
    else
      skin.AddFont(font.id, face, font.size, font.bold, font.underline, false, true);
  }
}

void LanguageChoice::Apply(int n) {
  if (n == applied_) return;
  // Everything is checked first: a language that cannot be applied leaves the
  // fonts, the texts, the applied index and the stored choice as they are.
  const Json::Value config = ReadLanguageConfig(owner_.GetDefaultDataFolder());
  const Json::Value& languages = JsonMember(config, "Language");
  const Json::Value& entry = JsonItem(languages, n);
  if (!languages.isArray() || !entry.isObject()) {
    DebugOutput("language: " +
                std::string(languages.isArray()
                                ? "no entry " + std::to_string(n) + " in Language.config"
                                : "Language.config is missing or "
                                  "not a language list") +
                "; the language stays\n");
    return;
  }
  const CDuiString name(JsonString(entry, "Language_name"));
  const CDuiString file(JsonString(entry, "Language_file"));
  const int id = JsonInt(entry, "Language_ID");
  std::error_code error;
  if (file.IsEmpty() || !std::filesystem::is_regular_file(ResolveSkinPath(file).str(), error)) {
    DebugOutput("language: the language file \"" + file.str() + "\" of entry " + std::to_string(n) +
                " is missing; the language stays\n");
    return;
  }

  // A row whose script needs the fonts made anew says so; they are made on the
  // way into and out of such a language, and for the first language.
  const bool rebuild = applied_ == -1 || JsonBool(entry, "Language_font_rebuild") ||
                       JsonBool(JsonItem(languages, applied_), "Language_font_rebuild");
  if (rebuild) SetUiFont(CDuiString(JsonString(entry, "Language_font")));
  applied_ = n;
  CResourceManager* resources = CResourceManager::GetInstance();
  if (LoadLanguageTexts(name, file)) {
    file_ = file;
  } else {
    DebugOutput("language: " + file.str() + " cannot be read; the texts stay\n");
    resources->LoadLanguage(file_);
  }
  resources->ReloadText();
  platform::SetToolkitLanguage(name.str());
  WriteLanguageId(id);
  CPaintManagerUI& skin = owner_.Skin();
  if (CControlUI* root = skin.GetRoot()) root->Invalidate();
  owner_.OnLanguageApplied();
  if (CControlUI* root = skin.GetRoot()) root->NeedUpdate();
  skin.NeedUpdate();
}
