#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "storage/CBasicProfiledata.h"

// One key's custom colour; in the light engine the same four bytes are a
// LED colour whose fourth byte is the level.
struct CustomKeyColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;
};
static_assert(sizeof(CustomKeyColour) == 4);

// Three words of two 16-bit halves each, low half first.
using SystemStageWords = std::array<uint32_t, 3>;

// The keyboard's profile data: the common entry plus its system settings
// ("SystemStages") and per-key custom colours ("CustomLightMode").
class CKeyboardProfiledata : public CBasicProfiledata {
 public:
  // Custom light groups are a byte on the device; a group holds at most one
  // colour per key index.
  static constexpr int kMaxCustomGroup = 255;
  static constexpr int kMaxCustomKeys = 170;

  // (Repeat, RepeatDelay), (Key6Flag, PollingRate), (WFlag, WinFlag).
  void SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2);
  // Zero words when the entry has no "SystemStages".
  SystemStageWords GetSystemStages();

  // Writes the colours of keys 0 to colours.size() - 1 of the group; the
  // group's further keys stay. Nothing is written for a group outside
  // 0-255 or more than 170 colours.
  void SetCustomLightColor(std::vector<CustomKeyColour> colours, int group);
  // count colours of the group; keys (or the whole group) the entry lacks read
  // black and are added to the entry as zeros. A group outside 0-255 reads
  // black and adds nothing; count is bounded to 0-170.
  std::vector<CustomKeyColour> GetCustomLightColors(int group, int count);

  void SetCustomLightGroupIndex(int group);
  int GetCustomLightGroupIndex();

 private:
  SystemStageWords systemStages_{};
  std::vector<CustomKeyColour> colours_;
  int groupIndex_ = 0;
};
