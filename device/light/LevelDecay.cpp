#include "device/light/LevelDecay.h"

#include <array>

namespace {

// The first rung whose floor the level reaches gives the step (rungs in
// falling order; a floor of 0 ends the ladder).
struct DecayRung {
  uint8_t floor;
  uint8_t step;
};
using DecayLadder = std::array<DecayRung, 9>;

constexpr DecayLadder kDecayVariant0 = {{{128, 40}, {64, 30}, {32, 15}, {17, 8}, {1, 1}}};
constexpr DecayLadder kDecayMusic = {
    {{144, 45}, {128, 40}, {112, 35}, {96, 30}, {80, 25}, {64, 20}, {32, 10}, {17, 5}, {1, 1}}};
constexpr DecayLadder kDecayOther = {{{128, 40}, {64, 30}, {32, 10}, {17, 8}, {1, 1}}};

const DecayLadder& DecayLadderFor(uint8_t variant) {
  if (variant == 0) return kDecayVariant0;
  if (variant == 29) return kDecayMusic;
  return kDecayOther;
}

}  // namespace

uint8_t DecayLevel(uint8_t level, uint8_t variant) {
  for (const DecayRung& rung : DecayLadderFor(variant)) {
    if (rung.floor == 0) break;
    if (level >= rung.floor) return static_cast<uint8_t>(level > rung.step ? level - rung.step : 0);
  }
  return level;
}
