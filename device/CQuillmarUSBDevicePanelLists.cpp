#include <json/value.h>

#include "device/CQuillmarUSBDevice.h"
#include "storage/JsonAccess.h"
#include "storage/MacroFiles.h"
#include "storage/TextConversions.h"

namespace {

// Calls take(item) for every item of a list array; false when it is none.
template <typename Take>
bool TakeList(const Json::Value& list, Take take) {
  if (!list.isArray()) return false;
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) take(JsonItem(list, i));
  return true;
}

}  // namespace

void CQuillmarUSBDevice::LoadPanelListFiles(const char* macroFile) {
  const DuiLib::CDuiString folder = GetUserDataFolder();
  macroNameList.clear();
  for (const MacroIndexEntry& entry : ReadMacroIndexFile(folder + macroFile))
    macroNameList.push_back(entry.name);

  const Json::Value defaults =
      jsonFileAccess.ReadJsonFile(GetDefaultDataFolder() + "default_light.json");
  const Json::Value& modes = JsonItem(JsonMember(defaults, "DefaultLightName"), lightListIndex);
  if (modes.isArray()) {
    modeNameList.clear();
    modeVisibleList.clear();
    modeCodeTable.clear();
    TakeList(modes, [&](const Json::Value& item) {
      modeNameList.push_back(Utf8ToDuiString(JsonString(item, "LightName")));
      modeVisibleList.push_back(JsonBool(item, "visible") ? 1 : 0);
      modeCodeTable.push_back(JsonInt(item, "value"));
    });
  }
  const Json::Value& areas = JsonItem(JsonMember(defaults, "AreaLightName"), lightListIndex);
  if (areas.isArray()) {
    areaNameList.clear();
    TakeList(areas, [&](const Json::Value& item) {
      areaNameList.push_back(Utf8ToDuiString(JsonString(item, "LightName")));
    });
  }

  const Json::Value custom = jsonFileAccess.ReadJsonFile(folder + "ovrin_light.config");
  const Json::Value& names = JsonItem(JsonMember(custom, "LightInfo"), lightListIndex);
  if (names.isArray()) {
    customLightNameList.clear();
    TakeList(names, [&](const Json::Value& item) {
      customLightNameList.push_back(Utf8ToDuiString(JsonString(item, "LightName")));
    });
  }
}
