#pragma once

#include <array>
#include <cstdint>

// The mouse page's Windows-side settings and the report rate, six 16-bit
// values that travel as three 32-bit words, each pair low half first.
struct MouseSystemStages {
  uint16_t DoubleClickTime = 0;
  uint16_t MouseSpeed = 0;
  uint16_t PointerPrecision = 0;
  uint16_t ScorllPage = 0;
  uint16_t WheelScorlllinse = 0;
  uint16_t reportRate = 0;  // index of the report-rate option

  using Words = std::array<uint32_t, 3>;

  static constexpr uint32_t Pack(uint16_t low, uint16_t high) {
    return static_cast<uint32_t>(high) << 16 | low;
  }
  constexpr Words ToWords() const {
    return {Pack(DoubleClickTime, MouseSpeed), Pack(PointerPrecision, ScorllPage),
            Pack(WheelScorlllinse, reportRate)};
  }
  static constexpr MouseSystemStages FromWords(const Words& words) {
    const auto low = [](uint32_t word) { return static_cast<uint16_t>(word & 0xFFFF); };
    const auto high = [](uint32_t word) { return static_cast<uint16_t>(word >> 16); };
    return {low(words[0]),  high(words[0]), low(words[1]),
            high(words[1]), low(words[2]),  high(words[2])};
  }
};

static_assert(MouseSystemStages{2, 20, 1, 1, 5, 3}.ToWords() ==
              MouseSystemStages::Words{20u << 16 | 2, 1u << 16 | 1, 3u << 16 | 5});
static_assert(MouseSystemStages::FromWords({7u << 16 | 9, 0, 4u << 16}).reportRate == 4);
