#pragma once

#include <string_view>

// One colour channel as typed into an edit: its leading decimal digits,
// saturating at 255; a text that does not start with a digit (empty, a sign,
// letters) reads as 0.
constexpr int ColourEditValue(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 255) return 255;
  }
  return value;
}

static_assert(ColourEditValue("300") == 255);
static_assert(ColourEditValue("") == 0);
static_assert(ColourEditValue("-5") == 0);
static_assert(ColourEditValue("12ab") == 12);
static_assert(ColourEditValue("99999999999999999999") == 255);
