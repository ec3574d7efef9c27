#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dui/CDuiString.h"
#include "storage/CBasicProfiledata.h"

// One DPI stage as the mouse takes it inside its parameter block: 9 bytes,
// DPI values little-endian, in slider steps. Packed: read the 16-bit fields
// by value, never bind a reference or pointer to them.
#pragma pack(push, 1)
struct DpiStage {
  uint8_t active = 0;  // 1: the stage is switched on ("StageActive" of the stage)
  uint8_t xy = 0;      // "StageXY"
  uint16_t dpiX = 0;   // "StageDPIX"
  uint16_t dpiY = 0;   // "StageDPIY"
  uint8_t red = 0;     // "StageColorR"
  uint8_t green = 0;   // "StageColorG"
  uint8_t blue = 0;    // "StageColorB"
};
#pragma pack(pop)
static_assert(sizeof(DpiStage) == 9);
static_assert(offsetof(DpiStage, dpiX) == 2 && offsetof(DpiStage, dpiY) == 4 &&
              offsetof(DpiStage, red) == 6 && offsetof(DpiStage, blue) == 8);
static_assert(std::endian::native == std::endian::little, "DPI values are sent as they lie");

// One sensor correction preset; the mouse uses the first one selected.
struct CorrectInfoEntry {
  uint8_t CorrectPixThresh = 0;
  uint8_t CorrectMinSq = 0;
  uint8_t CorrectSelect = 0;  // not 0: the preset in use
  DuiLib::CDuiString CorrectName;
};

// The mouse's profile data: the common entry plus its DPI stages
// ("DPIStages"), Windows-side mouse settings ("SystemStages"), report rate
// ("ReportStages") and correction presets ("CorrectInfo").
class CMouseProfiledata : public CBasicProfiledata {
 public:
  // The stages of the entry merged over the ones read before: the list never
  // shrinks. Also reads the active stage.
  std::vector<DpiStage> GetDpiStages();
  // Writes every given stage; stored stages beyond them stay.
  void SetDpiStages(std::vector<DpiStage> stages);
  int GetActiveDpiStage() const { return activeStage_; }
  void SetActiveDpiStage(int stage);

  // (DoubleClickTime, MouseSpeed), (PointerPrecision, ScorllPage),
  // (WheelScorlllinse, report-rate index), low half first.
  void SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2);
  std::array<uint32_t, 3> GetSystemStages();

  std::vector<CorrectInfoEntry> GetCorrectInfo();

 private:
  std::vector<DpiStage> stages_;
  int activeStage_ = 0;
  std::array<uint32_t, 3> systemStages_{};
  std::vector<CorrectInfoEntry> corrections_;
};
