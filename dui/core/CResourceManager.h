#pragma once

#include <map>
#include <set>

#include "dui/CDuiString.h"
#include "dui/core/UIDefs.h"

namespace DuiLib {

// Supplies texts before the language file is asked; an empty answer passes.
class IQueryControlText {
 public:
  virtual ~IQueryControlText() = default;
  virtual CDuiString QueryControlText(const CDuiString& id, const CDuiString& type) = 0;
};

// The skin's resource list (layout ids to files) and the current language's
// texts. UI thread only.
class CResourceManager {
 public:
  static CResourceManager* GetInstance();

  // Reads the resource list (a file under the resource path): entries with an
  // "id" and a "path". False, traced, when missing or malformed.
  bool LoadResource(const CDuiString& xml, LPCTSTR type = nullptr);
  // The file of a layout id, or empty.
  CDuiString GetXmlPath(const CDuiString& id) const;

  void SetLanguage(const CDuiString& language) { m_sLanguage = language; }
  CDuiString GetLanguage() const { return m_sLanguage; }
  // Reads a language file (under the resource path, or absolute): <Text id=".."
  // value=".."/> entries. A missing or malformed file leaves no texts (ids show).
  bool LoadLanguage(const CDuiString& file);
  // Every control with a resource text in every window shows the current texts.
  void ReloadText();
  void SetTextQueryInterface(IQueryControlText* query) { m_pQuerypInterface = query; }
  // The text of an id; an id the language file lacks takes its fallback text,
  // else is its own text, traced once either way.
  CDuiString GetText(const CDuiString& id, const CDuiString& type = CDuiString());
  // Reads the language file whose texts show for ids the current language file
  // lacks. False, traced, when missing or malformed (no fallbacks then).
  bool LoadFallbackLanguage(const CDuiString& file);
  void ResetTextMap() { m_texts.clear(); }
  void Release();

 private:
  std::map<CDuiString, CDuiString> m_xmlPaths;
  std::map<CDuiString, CDuiString> m_texts;
  std::map<CDuiString, CDuiString> m_fallbacks;
  std::set<CDuiString> m_reportedMissing;
  CDuiString m_sLanguage;
  IQueryControlText* m_pQuerypInterface = nullptr;
};

// A skin file's full path: absolute paths stay, others go under the resource
// path; "\" separators become "/".
CDuiString ResolveSkinPath(const CDuiString& file);

}  // namespace DuiLib
