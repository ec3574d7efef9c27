#include "dui/window/MenuLayoutEntries.h"

#include <tinyxml2.h>

#include "dui/core/CControlUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

std::vector<MenuLayoutEntry> ReadMenuLayoutEntries(const CDuiString& xml) {
  std::vector<MenuLayoutEntry> entries;
  const CDuiString byId = CResourceManager::GetInstance()->GetXmlPath(xml);
  const CDuiString path = ResolveSkinPath(byId.IsEmpty() ? xml : byId);
  tinyxml2::XMLDocument doc;
  const tinyxml2::XMLElement* menu = nullptr;
  if (doc.LoadFile(path.GetData()) == tinyxml2::XML_SUCCESS && doc.RootElement())
    menu = doc.RootElement()->FirstChildElement("Menu");
  if (!menu) {
    DebugOutput("skin: no menu in " + path.str() + "\n");
    return entries;
  }
  for (const tinyxml2::XMLElement* item = menu->FirstChildElement("MenuElement"); item;
       item = item->NextSiblingElement("MenuElement")) {
    const char* name = item->Attribute("name");
    const char* userData = item->Attribute("userdata");
    const char* text = item->Attribute("text");
    const char* resource = item->Attribute("resourcetext");
    MenuLayoutEntry entry{name ? name : "", userData ? userData : "", text ? text : ""};
    if (resource && ParseUIBool(resource))
      entry.text = CResourceManager::GetInstance()->GetText(entry.text);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace DuiLib
