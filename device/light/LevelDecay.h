#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One fading step of a work level: the step shrinks as the level falls, by a
// ladder chosen by the variant (0; 29 the music ladder; any other value the
// common one). A level never goes below 0. Each ladder is a table of every
// level's next level: the light passes decay hundreds of levels per frame.

using DecayTable = std::array<uint8_t, 256>;

namespace level_decay_detail {

// The first rung whose floor the level reaches gives the step (rungs in
// falling order; a floor of 0 ends the ladder).
struct DecayRung {
  uint8_t floor;
  uint8_t step;
};
using DecayLadder = std::array<DecayRung, 9>;

inline constexpr DecayLadder kVariant0 = {{{128, 40}, {64, 30}, {32, 15}, {17, 8}, {1, 1}}};
inline constexpr DecayLadder kMusic = {
    {{144, 45}, {128, 40}, {112, 35}, {96, 30}, {80, 25}, {64, 20}, {32, 10}, {17, 5}, {1, 1}}};
inline constexpr DecayLadder kOther = {{{128, 40}, {64, 30}, {32, 10}, {17, 8}, {1, 1}}};

constexpr DecayTable BuildTable(const DecayLadder& ladder) {
  DecayTable table{};
  for (size_t level = 0; level < table.size(); ++level) {
    table[level] = static_cast<uint8_t>(level);
    for (const DecayRung& rung : ladder) {
      if (rung.floor == 0) break;
      if (level >= rung.floor) {
        table[level] = static_cast<uint8_t>(level > rung.step ? level - rung.step : 0);
        break;
      }
    }
  }
  return table;
}

inline constexpr DecayTable kTableVariant0 = BuildTable(kVariant0);
inline constexpr DecayTable kTableMusic = BuildTable(kMusic);
inline constexpr DecayTable kTableOther = BuildTable(kOther);

static_assert(kTableVariant0[255] == 215 && kTableVariant0[20] == 12 && kTableVariant0[0] == 0);
static_assert(kTableMusic[144] == 99 && kTableOther[32] == 22);

}  // namespace level_decay_detail

inline const DecayTable& DecayTableFor(uint8_t variant) {
  if (variant == 0) return level_decay_detail::kTableVariant0;
  if (variant == 29) return level_decay_detail::kTableMusic;
  return level_decay_detail::kTableOther;
}

inline uint8_t DecayLevel(uint8_t level, uint8_t variant) { return DecayTableFor(variant)[level]; }
