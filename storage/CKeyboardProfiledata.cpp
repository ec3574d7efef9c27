#include "storage/CKeyboardProfiledata.h"

#include <algorithm>

#include "storage/JsonAccess.h"

namespace {

Json::Value ColourObject(const CustomKeyColour& colour) {
  Json::Value object(Json::objectValue);
  object["Red"] = colour.red;
  object["Green"] = colour.green;
  object["Blue"] = colour.blue;
  object["Alpha"] = colour.alpha;
  return object;
}

bool GroupValid(int group) { return group >= 0 && group <= CKeyboardProfiledata::kMaxCustomGroup; }

}  // namespace

void CKeyboardProfiledata::SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2) {
  systemStages_ = {word0, word1, word2};
  Json::Value& stages = WritableMember(m_Entry, "SystemStages");
  WritableMember(stages, "Repeat") = word0 & 0xFFFF;
  WritableMember(stages, "RepeatDelay") = word0 >> 16;
  WritableMember(stages, "Key6Flag") = word1 & 0xFFFF;
  WritableMember(stages, "PollingRate") = word1 >> 16;
  WritableMember(stages, "WFlag") = word2 & 0xFFFF;
  WritableMember(stages, "WinFlag") = word2 >> 16;
}

SystemStageWords CKeyboardProfiledata::GetSystemStages() {
  const Json::Value& stages = JsonMember(m_Entry, "SystemStages");
  if (stages.isNull()) {
    systemStages_ = {0, 0, 0};
    return systemStages_;
  }
  auto pack = [&stages](std::string_view high, std::string_view low) {
    return uint32_t{JsonHalf(stages, high)} << 16 | JsonHalf(stages, low);
  };
  systemStages_ = {pack("RepeatDelay", "Repeat"), pack("PollingRate", "Key6Flag"),
                   pack("WinFlag", "WFlag")};
  return systemStages_;
}

void CKeyboardProfiledata::SetCustomLightColor(std::vector<CustomKeyColour> colours, int group) {
  colours_ = colours;
  if (!GroupValid(group) || colours.size() > static_cast<size_t>(kMaxCustomKeys)) {
    return;
  }
  Json::Value& groups =
      WritableMember(WritableMember(m_Entry, "CustomLightMode"), "LightColorInfo");
  Json::Value& keys = WritableItem(groups, static_cast<Json::ArrayIndex>(group));
  for (size_t i = 0; i < colours.size(); ++i) {
    WritableItem(keys, static_cast<Json::ArrayIndex>(i)) = ColourObject(colours[i]);
  }
}

std::vector<CustomKeyColour> CKeyboardProfiledata::GetCustomLightColors(int group, int count) {
  const size_t n = static_cast<size_t>(std::clamp(count, 0, kMaxCustomKeys));
  std::vector<CustomKeyColour> colours(n);
  if (!GroupValid(group)) {
    colours_ = colours;
    return colours;
  }
  const Json::Value& stored =
      JsonItem(JsonMember(JsonMember(m_Entry, "CustomLightMode"), "LightColorInfo"), group);
  for (size_t i = 0; i < n; ++i) {
    const Json::Value& item = JsonItem(stored, static_cast<int64_t>(i));
    if (item.isObject()) {
      colours[i] = {JsonByte(item, "Red"), JsonByte(item, "Green"), JsonByte(item, "Blue"),
                    JsonByte(item, "Alpha")};
    }
  }
  // Keys the entry lacks are added black, so the next save stores them.
  Json::Value* keys = nullptr;
  for (size_t i = 0; i < n; ++i) {
    if (JsonItem(stored, static_cast<int64_t>(i)).isObject()) {
      continue;
    }
    if (keys == nullptr) {
      Json::Value& groups =
          WritableMember(WritableMember(m_Entry, "CustomLightMode"), "LightColorInfo");
      keys = &WritableItem(groups, static_cast<Json::ArrayIndex>(group));
    }
    WritableItem(*keys, static_cast<Json::ArrayIndex>(i)) = ColourObject(CustomKeyColour{});
  }
  colours_ = colours;
  return colours;
}

void CKeyboardProfiledata::SetCustomLightGroupIndex(int group) {
  groupIndex_ = group;
  WritableMember(WritableMember(m_Entry, "CustomLightMode"), "CustomLightModeGroupIndex") = group;
}

int CKeyboardProfiledata::GetCustomLightGroupIndex() {
  groupIndex_ =
      JsonInt(JsonMember(JsonMember(m_Entry, "CustomLightMode"), "CustomLightModeGroupIndex"));
  return groupIndex_;
}
