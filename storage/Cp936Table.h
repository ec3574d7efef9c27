#pragma once

#include <cstdint>
#include <optional>

// Code points that a JSON \u escape turns into code-page-936 bytes instead of
// UTF-8: the CJK unified ideographs U+4E00-U+9FA5, the CJK compatibility
// ideographs U+F900-U+FA2D and 29 punctuation marks. For those the result is
// lead byte << 8 | trail byte, or 0 when the code page has no such character;
// for every other code point, nullopt.
std::optional<uint16_t> Cp936CharacterOf(char32_t codePoint);
