#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

// Which groups of the lighting panel a device type and effect mode enable,
// disable, show and hide, and how the two direction options are labelled.
// Each rule is a reset step followed by the first row that lists the mode.

namespace lightlayout {

enum class Switch : uint8_t { Keep, On, Off };
enum class Shown : uint8_t { Keep, Show, Hide };
// The multicolour check and the two colour layouts together; PaletteOnly
// disables the check and enables the layouts.
enum class Colours : uint8_t { Keep, On, Off, PaletteOnly };

struct Step {
  Colours colours = Colours::Keep;
  Switch direction = Switch::Keep;   // "deng_fx_layout"
  Switch brightness = Switch::Keep;  // "deng_light_layout"
  Switch speed = Switch::Keep;       // "deng_speed_layout"
  Shown speedShown = Shown::Keep;
  Switch colourGroup = Switch::Keep;  // "light_color_layout"
  Shown zzcc = Shown::Keep;           // "light_combo_ZZCCmodeSelectLayout"
  Shown custom = Shown::Keep;         // "lightcustom_layout"
  Shown audio = Shown::Keep;          // "light_combo_AudiomodeSelectLayout"
  int8_t colourPage = -1;             // page of "light_color_tablayout"; -1 keeps
  int8_t sameMode = -1;               // ShowSameModeButton argument; -1 keeps
  const char* leftText = nullptr;     // "deng_FXL_check"; null keeps
  const char* rightText = nullptr;    // "deng_FXR_check"
};

constexpr uint64_t Modes(std::initializer_list<int> modes) {
  uint64_t bits = 0;
  for (int mode : modes) bits |= uint64_t{1} << mode;
  return bits;
}

struct Row {
  uint64_t modes;  // bit n: mode n
  bool others;     // also every mode no other row lists (above the table, negative)
  Step step;
};

struct Rule {
  int types[2];       // device types the rule serves
  const Step* reset;  // null: no reset step
  std::span<const Row> rows;
};

inline constexpr const char kRightToLeft[] = "light_set_right_to_left_text";
inline constexpr const char kLeftToRight[] = "light_set_left_to_right_text";
inline constexpr const char kClockwise[] = "light_set_clockwise_text";
inline constexpr const char kAnticlockwise[] = "light_set_anticlockwise_text";
inline constexpr const char kUpToDown[] = "light_set_up_to_down_text";
inline constexpr const char kDownToUp[] = "light_set_down_to_up_text";
inline constexpr const char kOutsideToInside[] = "light_set_outside_to_inside_text";
inline constexpr const char kInsideToOutside[] = "light_set_inside_to_outside_text";

using C = Colours;
using S = Switch;
using H = Shown;

inline constexpr Step kKeyboardReset{.direction = S::On, .speedShown = H::Show,
                                     .colourGroup = S::On, .zzcc = H::Hide, .custom = H::Hide,
                                     .audio = H::Hide, .colourPage = 0, .sameMode = 0,
                                     .leftText = kRightToLeft, .rightText = kLeftToRight};

inline constexpr Row kKeyboardRows[] = {
    {Modes({1, 2}), false, {.colours = C::On, .brightness = S::On, .speed = S::On}},
    {Modes({3, 24}), false,
     {.colours = C::On, .brightness = S::On, .speed = S::On, .leftText = kClockwise,
      .rightText = kAnticlockwise}},
    {Modes({21}), false,
     {.colours = C::On, .brightness = S::On, .speed = S::On, .leftText = kUpToDown,
      .rightText = kDownToUp}},
    {Modes({5, 7, 8, 9, 10, 13, 14, 15, 22, 23, 25}), false,
     {.colours = C::On, .direction = S::Off, .brightness = S::On, .speed = S::On}},
    {Modes({6, 16}), false,
     {.colours = C::On, .direction = S::Off, .brightness = S::On, .speed = S::Off}},
    {Modes({4, 11, 26}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::On, .speed = S::On,
      .colourGroup = S::Off}},
    {Modes({27}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::On, .speed = S::On}},
    {Modes({12}), false,
     {.colours = C::Off, .brightness = S::On, .speed = S::On, .leftText = kDownToUp,
      .rightText = kUpToDown}},
    {Modes({17}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::On, .speed = S::On,
      .speedShown = H::Hide, .colourGroup = S::Off, .zzcc = H::Show}},
    {Modes({18}), false,
     {.colours = C::Off, .direction = S::On, .brightness = S::On, .speed = S::Off,
      .colourGroup = S::Off, .leftText = kOutsideToInside, .rightText = kInsideToOutside}},
    {Modes({20}), false,
     {.colours = C::PaletteOnly, .direction = S::Off, .brightness = S::On, .speed = S::Off,
      .speedShown = H::Hide, .custom = H::Show}},
    {Modes({29}), false,
     {.colours = C::On, .brightness = S::On, .speed = S::Off, .speedShown = H::Hide,
      .audio = H::Show, .colourPage = 1}},
    {Modes({30}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::On, .speed = S::Off,
      .colourGroup = S::Off}},
    {Modes({28}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::Off, .speed = S::Off}},
    {Modes({0, 19}), true,
     {.colours = C::Off, .direction = S::Off, .brightness = S::Off, .speed = S::Off}},
};

inline constexpr Step kMouseReset{.direction = S::On, .speedShown = H::Show, .audio = H::Hide,
                                  .colourPage = 0, .sameMode = 0, .leftText = kDownToUp,
                                  .rightText = kUpToDown};

inline constexpr Row kMouseRows[] = {
    {Modes({0, 5}), false, {.colours = C::On, .brightness = S::On, .speed = S::On}},
    {Modes({2, 4, 6}), false,
     {.colours = C::On, .direction = S::Off, .brightness = S::On, .speed = S::On}},
    {Modes({1, 7, 8}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::On, .speed = S::On}},
    {Modes({3}), false,
     {.colours = C::PaletteOnly, .direction = S::Off, .brightness = S::On, .speed = S::Off}},
    {Modes({11}), false,
     {.colours = C::On, .brightness = S::On, .speed = S::Off, .speedShown = H::Hide,
      .audio = H::Show, .colourPage = 1}},
    {Modes({9, 10}), true,
     {.colours = C::Off, .direction = S::Off, .brightness = S::Off, .speed = S::Off}},
};

// Mouse pad and headset.
inline constexpr Step kPadReset{.direction = S::On, .sameMode = 0};

inline constexpr Row kPadRows[] = {
    {Modes({0}), false, {.colours = C::On, .brightness = S::On, .speed = S::On, .sameMode = 0}},
    {Modes({2, 4}), false,
     {.colours = C::On, .direction = S::Off, .brightness = S::On, .speed = S::On, .sameMode = 1}},
    {Modes({1}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::On, .speed = S::On,
      .sameMode = 1}},
    {Modes({3}), false,
     {.colours = C::PaletteOnly, .direction = S::Off, .brightness = S::On, .speed = S::Off,
      .sameMode = 1}},
    {Modes({8}), false,
     {.colours = C::Off, .direction = S::Off, .brightness = S::Off, .speed = S::Off,
      .sameMode = 1}},
    {Modes({5, 6, 7}), true,
     {.colours = C::Off, .direction = S::Off, .brightness = S::Off, .speed = S::Off,
      .sameMode = 0}},
};

// The hub leaves direction, its texts and the same-mode button alone.
inline constexpr Row kHubRows[] = {
    {Modes({0, 2, 3}), false, {.colours = C::On, .brightness = S::On, .speed = S::On}},
    {Modes({1}), false, {.colours = C::PaletteOnly, .brightness = S::On, .speed = S::Off}},
    {Modes({4}), false, {.colours = C::Off, .brightness = S::On, .speed = S::On}},
    {0, true, {.colours = C::Off, .brightness = S::Off, .speed = S::Off}},
};

inline constexpr Rule kRules[] = {
    {{1, 1}, &kKeyboardReset, kKeyboardRows},
    {{2, 2}, &kMouseReset, kMouseRows},
    {{3, 4}, &kPadReset, kPadRows},
    {{7, 7}, &kPadReset, kPadRows},
    {{5, 5}, nullptr, kHubRows},
};

// Null for a type no rule serves.
constexpr const Rule* FindRule(int deviceType) {
  for (const Rule& rule : kRules)
    if (rule.types[0] == deviceType || rule.types[1] == deviceType) return &rule;
  return nullptr;
}

// The row of the mode; null when no row lists it and none takes the others.
constexpr const Row* FindRow(const Rule& rule, int mode) {
  if (mode >= 0 && mode < 64)
    for (const Row& row : rule.rows)
      if (row.modes & (uint64_t{1} << mode)) return &row;
  for (const Row& row : rule.rows)
    if (row.others) return &row;
  return nullptr;
}

static_assert(FindRow(*FindRule(1), 19) == &kKeyboardRows[14]);
static_assert(FindRow(*FindRule(1), 31) == &kKeyboardRows[14]);
static_assert(FindRow(*FindRule(4), 2) == &kPadRows[1]);
static_assert(FindRule(6) == nullptr);

}  // namespace lightlayout
