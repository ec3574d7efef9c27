#include "storage/CMouseProfiledata.h"

#include "storage/JsonAccess.h"
#include "storage/TextConversions.h"

std::vector<DpiStage> CMouseProfiledata::GetDpiStages() {
  const Json::Value& block = JsonMember(m_Entry, "DPIStages");
  if (!block.isNull()) {
    activeStage_ = JsonInt(block, "StageActive");
    const Json::Value& items = JsonMember(block, "StageDPIs");
    const Json::ArrayIndex count = items.isArray() ? items.size() : 0;
    for (Json::ArrayIndex i = 0; i < count; ++i) {
      const Json::Value& item = items[i];
      DpiStage stage;
      stage.active = JsonByte(item, "StageActive");
      stage.blue = JsonByte(item, "StageColorB");
      stage.green = JsonByte(item, "StageColorG");
      stage.red = JsonByte(item, "StageColorR");
      stage.xy = JsonByte(item, "StageXY");
      stage.dpiX = JsonHalf(item, "StageDPIX");
      stage.dpiY = JsonHalf(item, "StageDPIY");
      if (i < stages_.size()) {
        stages_[i] = stage;
      } else {
        stages_.push_back(stage);
      }
    }
  }
  return stages_;
}

void CMouseProfiledata::SetDpiStages(std::vector<DpiStage> stages) {
  stages_ = stages;
  Json::Value& items = WritableMember(WritableMember(m_Entry, "DPIStages"), "StageDPIs");
  for (size_t i = 0; i < stages.size(); ++i) {
    const DpiStage& stage = stages[i];
    Json::Value& item = WritableItem(items, static_cast<Json::ArrayIndex>(i));
    WritableMember(item, "StageActive") = stage.active;
    WritableMember(item, "StageXY") = stage.xy;
    WritableMember(item, "StageDPIX") = static_cast<uint16_t>(stage.dpiX);
    WritableMember(item, "StageDPIY") = static_cast<uint16_t>(stage.dpiY);
    WritableMember(item, "StageColorR") = stage.red;
    WritableMember(item, "StageColorG") = stage.green;
    WritableMember(item, "StageColorB") = stage.blue;
  }
}

void CMouseProfiledata::SetActiveDpiStage(int stage) {
  activeStage_ = stage;
  WritableMember(WritableMember(m_Entry, "DPIStages"), "StageActive") = stage;
}

void CMouseProfiledata::SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2) {
  systemStages_ = {word0, word1, word2};
  Json::Value& stages = WritableMember(m_Entry, "SystemStages");
  WritableMember(stages, "DoubleClickTime") = word0 & 0xFFFF;
  WritableMember(stages, "MouseSpeed") = word0 >> 16;
  WritableMember(stages, "PointerPrecision") = word1 & 0xFFFF;
  WritableMember(stages, "ScorllPage") = word1 >> 16;
  WritableMember(stages, "WheelScorlllinse") = word2 & 0xFFFF;
  WritableMember(WritableMember(m_Entry, "ReportStages"), "StageActive") = word2 >> 16;
}

std::array<uint32_t, 3> CMouseProfiledata::GetSystemStages() {
  uint32_t doubleClick = 0, speed = 0, precision = 0, page = 0, lines = 0, reportRate = 0;
  const Json::Value& stages = JsonMember(m_Entry, "SystemStages");
  if (!stages.isNull()) {
    doubleClick = JsonHalf(stages, "DoubleClickTime");
    speed = JsonHalf(stages, "MouseSpeed");
    precision = JsonHalf(stages, "PointerPrecision");
    page = JsonHalf(stages, "ScorllPage");
    lines = JsonHalf(stages, "WheelScorlllinse");
    reportRate = JsonHalf(JsonMember(m_Entry, "ReportStages"), "StageActive");
  }
  systemStages_ = {speed << 16 | doubleClick, page << 16 | precision, reportRate << 16 | lines};
  return systemStages_;
}

std::vector<CorrectInfoEntry> CMouseProfiledata::GetCorrectInfo() {
  std::vector<CorrectInfoEntry> corrections;
  const Json::Value& items = JsonMember(m_Entry, "CorrectInfo");
  const Json::ArrayIndex count = items.isArray() ? items.size() : 0;
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    const Json::Value& item = items[i];
    CorrectInfoEntry entry;
    entry.CorrectPixThresh = JsonByte(item, "CorrectPixThresh");
    entry.CorrectMinSq = JsonByte(item, "CorrectMinSq");
    entry.CorrectSelect = JsonByte(item, "CorrectSelect");
    entry.CorrectName = Utf8ToDuiString(JsonString(item, "CorrectName"));
    corrections.push_back(std::move(entry));
  }
  corrections_ = corrections;
  return corrections;
}
