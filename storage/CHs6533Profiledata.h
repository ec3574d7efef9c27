#pragma once

#include <array>
#include <vector>

#include "dui/CDuiString.h"
#include "storage/CBasicProfiledata.h"

// The headset's profile data: the common entry plus its sound settings:
// "SystemSetStages" (voice changer, equaliser choice, microphone and
// monitor), the gains of the twelve built-in equaliser presets
// ("EQHzValueInfo", indexed by preset number) and the user's custom
// equalisers ("CustomEQNameInfo", "CustomEQHzValueInfo").
class CHs6533Profiledata : public CBasicProfiledata {
 public:
  static constexpr int kBandCount = 10;
  static constexpr int kCustomPreset = 13;  // the custom equaliser, stored apart
  static constexpr int kMaxCustomEq = 19;

  // MagicEnable, MagicType, EqType, CustomEqSeletIndex, MicInSelect,
  // MicInValue, MicMoniterSelect, MicMoniterValue.
  void SetSystemSetStages(int magicEnable, int magicType, int eqType, int customEqSeletIndex,
                          int micInSelect, int micInValue, int micMoniterSelect,
                          int micMoniterValue);
  std::array<int, 8> GetSystemSetStages() const;

  // Presets 1-12; any other number but 13 means preset 1; 13 is ignored.
  void SetEqPresetValue(int preset, std::vector<int> gains);
  // Ten gains; a preset the entry lacks reads zeros and is added as zeros.
  // Preset 13 gives no gains.
  std::vector<int> GetEqPresetValues(int preset);

  // An empty list is stored as null.
  void SetCustomEqNames(std::vector<DuiLib::CDuiString> names);
  std::vector<DuiLib::CDuiString> GetCustomEqNames() const;
  // Custom equalisers 0-19; outside, reads zeros and writes nothing.
  void SetCustomEqValue(int index, std::vector<int> gains);
  std::vector<int> GetCustomEqValues(int index);

  // The array position of a preset number.
  static int PresetIndex(int preset);
};
