#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one character at pos and advances past it. An invalid sequence
// (overlong, surrogate, above U+10FFFF, cut short) yields U+FFFD and advances
// over its maximal valid prefix, at least one byte.
char32_t DecodeUtf8One(std::string_view text, size_t& pos);

// Whether every sequence is valid UTF-8 (a literal U+FFFD included).
bool IsValidUtf8(std::string_view text);

// The code point's UTF-8 form; a surrogate or a value above U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// The text with each invalid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace platform
