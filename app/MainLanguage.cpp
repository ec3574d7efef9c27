// CMainWnd's languages: the stored choice, applying a language and the fonts.
#include <filesystem>
#include <optional>

#include "app/CMainWnd.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CResourceManager.h"
#include "messages/AppMessages.h"
#include "platform/desktop/ToolkitLanguage.h"
#include "platform/message/MessageQueue.h"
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

}  // namespace

std::string CMainWnd::GetDefaultDataFolder() const { return platform::GetDefaultDataFolder(); }
std::string CMainWnd::GetUserDataFolder() const { return platform::GetUserDataFolder(); }

// A value of another type reads as missing: no entry has the id then.
int CMainWnd::ReadLanguageIndex() {
  return LanguageIndexFromSettings(ShellSettingsStore(), GetDefaultDataFolder() + "Language.config");
}

void CMainWnd::WriteLanguageId(int id) {
  platform::SettingsStore* store = ShellSettingsStore();
  std::optional<platform::SettingsKey> key =
      store ? store->OpenKey(platform::kProgramSettingsKey) : std::nullopt;
  if (!key) return;
  if (key->SetDword("LANGUAGE", static_cast<uint32_t>(id))) DebugOutput("写成功！");
}

void CMainWnd::SetUiFont(const CDuiString& face) {
  m_pm.RemoveAllFonts(true);
  m_pm.RemoveAllFonts(false);
  for (const UiFont& font : kUiFonts) {
    if (font.id == kDefaultFontId)
      m_pm.SetDefaultFont(face, font.size, font.bold, font.underline, false, true);
    else
      m_pm.AddFont(font.id, face, font.size, font.bold, font.underline, false, true);
  }
}

void CMainWnd::ApplyLanguage(int n) {
  if (n == m_nAppliedLanguage) return;
  // Everything is checked first: a language that cannot be applied leaves the
  // fonts, the texts, the applied index and the stored choice as they are.
  const Json::Value config = ReadLanguageConfig(GetDefaultDataFolder());
  const Json::Value& languages = JsonMember(config, "Language");
  const Json::Value& entry = JsonItem(languages, n);
  if (!languages.isArray() || !entry.isObject()) {
    DebugOutput("language: " + std::string(languages.isArray() ? "no entry " + std::to_string(n) +
                                                                     " in Language.config"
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
    DebugOutput("language: the language file \"" + file.str() + "\" of entry " +
                std::to_string(n) + " is missing; the language stays\n");
    return;
  }

  // A row whose script needs the fonts made anew says so; they are made on the
  // way into and out of such a language, and for the first language.
  const bool rebuild = m_nAppliedLanguage == -1 || JsonBool(entry, "Language_font_rebuild") ||
                       JsonBool(JsonItem(languages, m_nAppliedLanguage), "Language_font_rebuild");
  if (rebuild) SetUiFont(CDuiString(JsonString(entry, "Language_font")));
  m_nAppliedLanguage = n;
  CResourceManager* resources = CResourceManager::GetInstance();
  resources->LoadFallbackLanguage(kFallbackLanguageFile);
  resources->SetLanguage(name);
  if (resources->LoadLanguage(file)) {
    m_sLanguageFile = file;
  } else {
    DebugOutput("language: " + file.str() + " cannot be read; the texts stay\n");
    resources->LoadLanguage(m_sLanguageFile);
  }
  resources->ReloadText();
  if (m_tray) m_tray->UpdateMenuTexts();
  platform::SetToolkitLanguage(name.str());
  WriteLanguageId(id);
  if (CControlUI* root = m_pm.GetRoot()) root->Invalidate();
  for (HWND child : {m_hSettingsWnd, m_hAboutWnd, m_hMusicWnd})
    if (child) ::SendMessage(child, UWM_LANGUAGE_CHANGED_MSG, 0, 0);
  if (CControlUI* root = m_pm.GetRoot()) root->NeedUpdate();
  m_pm.NeedUpdate();
}
