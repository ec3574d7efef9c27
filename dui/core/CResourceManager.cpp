#include "dui/core/CResourceManager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <map>
#include <optional>

#include "dui/core/CPaintManagerUI.h"
#include "dui/core/XmlFile.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

// Calls fn for every element below node, depth-first.
template <typename Fn>
void ForEachElement(const tinyxml2::XMLElement* node, Fn fn) {
  for (auto* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
    fn(child);
    ForEachElement(child, fn);
  }
}

}  // namespace

CDuiString ResolveSkinPath(const CDuiString& file) {
  std::string path = file.str();
  std::replace(path.begin(), path.end(), '\\', '/');
  if (!path.empty() && path[0] == '/') return CDuiString(path);
  return CPaintManagerUI::GetResourcePath() + CDuiString(path);
}

CResourceManager* CResourceManager::GetInstance() {
  static CResourceManager instance;
  return &instance;
}

bool CResourceManager::LoadResource(const CDuiString& xml, LPCTSTR) {
  const CDuiString path = ResolveSkinPath(xml);
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return false;
  ForEachElement(doc.RootElement() ? doc.RootElement() : doc.FirstChildElement(),
                 [this](const tinyxml2::XMLElement* e) {
                   const char* id = e->Attribute("id");
                   const char* file = e->Attribute("path");
                   if (id && file) m_xmlPaths[CDuiString(id)] = CDuiString(file);
                 });
  return true;
}

CDuiString CResourceManager::GetXmlPath(const CDuiString& id) const {
  const auto it = m_xmlPaths.find(id);
  return it == m_xmlPaths.end() ? CDuiString() : it->second;
}

namespace {

// The texts of a language file by id; nullopt (traced) when unreadable.
std::optional<std::map<CDuiString, CDuiString>> ReadLanguageFile(const CDuiString& file) {
  const CDuiString path = ResolveSkinPath(file);
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return std::nullopt;
  if (!doc.RootElement()) {
    DebugOutput("skin: no element in " + path.str() + "\n");
    return std::nullopt;
  }
  std::map<CDuiString, CDuiString> texts;
  ForEachElement(doc.RootElement(), [&texts](const tinyxml2::XMLElement* e) {
    const char* id = e->Attribute("id");
    const char* value = e->Attribute("value");
    if (id && value) texts[CDuiString(id)] = CDuiString(value);
  });
  return texts;
}

}  // namespace

bool CResourceManager::LoadLanguage(const CDuiString& file) {
  m_reportedMissing.clear();
  std::optional<std::map<CDuiString, CDuiString>> texts = ReadLanguageFile(file);
  m_texts = texts ? std::move(*texts) : std::map<CDuiString, CDuiString>();
  return texts.has_value();
}

bool CResourceManager::LoadFallbackLanguage(const CDuiString& file) {
  std::optional<std::map<CDuiString, CDuiString>> texts = ReadLanguageFile(file);
  m_fallbacks = texts ? std::move(*texts) : std::map<CDuiString, CDuiString>();
  return texts.has_value();
}

void CResourceManager::ReloadText() {
  for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) manager->ReloadText();
}

CDuiString CResourceManager::GetText(const CDuiString& id, const CDuiString& type) {
  if (id.IsEmpty()) return id;
  if (m_pQuerypInterface) {
    CDuiString text = m_pQuerypInterface->QueryControlText(id, type);
    if (!text.IsEmpty()) return text;
  }
  const auto it = m_texts.find(id);
  if (it != m_texts.end()) return it->second;
  if (m_reportedMissing.insert(id).second) DebugOutput("skin: no text for " + id.str() + "\n");
  if (const auto fallback = m_fallbacks.find(id); fallback != m_fallbacks.end())
    return fallback->second;
  return id;
}

void CResourceManager::Release() {
  m_xmlPaths.clear();
  m_texts.clear();
  m_fallbacks.clear();
  m_reportedMissing.clear();
  m_pQuerypInterface = nullptr;
}

}  // namespace DuiLib
