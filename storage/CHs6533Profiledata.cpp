#include "storage/CHs6533Profiledata.h"

#include <algorithm>

#include "storage/JsonAccess.h"
#include "storage/TextConversions.h"

using DuiLib::CDuiString;

namespace {

constexpr std::array<const char*, 8> kSystemSetStageKeys = {
    "MagicEnable", "MagicType",  "EqType",           "CustomEqSeletIndex",
    "MicInSelect", "MicInValue", "MicMoniterSelect", "MicMoniterValue"};

void WriteGains(Json::Value& bands, const std::vector<int>& gains) {
  const size_t count = std::min(gains.size(), size_t{CHs6533Profiledata::kBandCount});
  for (size_t b = 0; b < count; ++b) {
    WritableMember(WritableItem(bands, static_cast<Json::ArrayIndex>(b)), "value") = gains[b];
  }
}

// Ten gains of element index of the array under key; an element the entry
// lacks reads zeros and is added with ten zero bands.
std::vector<int> ReadGains(Json::Value& entry, const char* key, int index) {
  std::vector<int> gains(CHs6533Profiledata::kBandCount, 0);
  const Json::Value& bands = JsonItem(JsonMember(entry, key), index);
  if (bands.isArray()) {
    for (int b = 0; b < CHs6533Profiledata::kBandCount; ++b) {
      gains[b] = JsonInt(JsonItem(bands, b), "value");
    }
    return gains;
  }
  WriteGains(WritableItem(WritableMember(entry, key), static_cast<Json::ArrayIndex>(index)), gains);
  return gains;
}

bool CustomIndexValid(int index) { return index >= 0 && index <= CHs6533Profiledata::kMaxCustomEq; }

}  // namespace

int CHs6533Profiledata::PresetIndex(int preset) { return preset >= 1 && preset <= 12 ? preset : 1; }

void CHs6533Profiledata::SetSystemSetStages(int magicEnable, int magicType, int eqType,
                                            int customEqSeletIndex, int micInSelect, int micInValue,
                                            int micMoniterSelect, int micMoniterValue) {
  const std::array<int, 8> values = {magicEnable, magicType,  eqType,           customEqSeletIndex,
                                     micInSelect, micInValue, micMoniterSelect, micMoniterValue};
  Json::Value& stages = WritableMember(m_Entry, "SystemSetStages");
  for (size_t i = 0; i < values.size(); ++i) {
    WritableMember(stages, kSystemSetStageKeys[i]) = values[i];
  }
}

std::array<int, 8> CHs6533Profiledata::GetSystemSetStages() const {
  std::array<int, 8> values{};
  const Json::Value& stages = JsonMember(m_Entry, "SystemSetStages");
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = JsonInt(stages, kSystemSetStageKeys[i]);
  }
  return values;
}

void CHs6533Profiledata::SetEqPresetValue(int preset, std::vector<int> gains) {
  if (preset == kCustomPreset) {
    return;
  }
  Json::Value& presets = WritableMember(m_Entry, "EQHzValueInfo");
  WriteGains(WritableItem(presets, static_cast<Json::ArrayIndex>(PresetIndex(preset))), gains);
}

std::vector<int> CHs6533Profiledata::GetEqPresetValues(int preset) {
  if (preset == kCustomPreset) {
    return {};
  }
  return ReadGains(m_Entry, "EQHzValueInfo", PresetIndex(preset));
}

void CHs6533Profiledata::SetCustomEqNames(std::vector<CDuiString> names) {
  Json::Value stored;  // null for an empty list
  for (size_t i = 0; i < names.size(); ++i) {
    stored[static_cast<Json::ArrayIndex>(i)]["Name"] = WideToUtf8(names[i]);
  }
  WritableMember(m_Entry, "CustomEQNameInfo") = std::move(stored);
}

std::vector<CDuiString> CHs6533Profiledata::GetCustomEqNames() const {
  std::vector<CDuiString> names;
  const Json::Value& stored = JsonMember(m_Entry, "CustomEQNameInfo");
  const Json::ArrayIndex count = stored.isArray() ? stored.size() : 0;
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    names.push_back(Utf8ToDuiString(JsonString(stored[i], "Name")));
  }
  return names;
}

void CHs6533Profiledata::SetCustomEqValue(int index, std::vector<int> gains) {
  if (!CustomIndexValid(index)) {
    return;
  }
  Json::Value& custom = WritableMember(m_Entry, "CustomEQHzValueInfo");
  WriteGains(WritableItem(custom, static_cast<Json::ArrayIndex>(index)), gains);
}

std::vector<int> CHs6533Profiledata::GetCustomEqValues(int index) {
  if (!CustomIndexValid(index)) {
    return std::vector<int>(kBandCount, 0);
  }
  return ReadGains(m_Entry, "CustomEQHzValueInfo", index);
}
