#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

// Parses JSON text the way the program has always read its files: comments
// allowed, any value as the root, text after the root ignored, a leading
// byte-order mark skipped, nesting bounded (kMaxJsonDepth). Inside strings a
// \u escape becomes UTF-8, except CJK ideographs and a few punctuation marks,
// which become their code-page-936 bytes (AppendEscapedCodePoint).
// Reentrant: any number of threads may parse at once.
std::optional<Json::Value> ParseJsonText(std::string_view text);

inline constexpr int kMaxJsonDepth = 1000;

// An item a caller replaces anyway: root[key][index].
struct JsonSkip {
  std::string_view key;
  Json::ArrayIndex index = 0;
};
// As ParseJsonText, but the skipped item is only checked, not built: it reads
// as null. Saves the cost of building what is thrown away.
std::optional<Json::Value> ParseJsonTextSkipping(std::string_view text, const JsonSkip& skip);

// As above (skipping when skip is given); on failure *errorLine is the line,
// from 1, where the text stopped being JSON.
std::optional<Json::Value> ParseJsonTextReporting(std::string_view text, const JsonSkip* skip,
                                                  size_t* errorLine);

// The bytes of one decoded \u escape (surrogate pairs already joined): UTF-8,
// or two code-page-936 bytes for the code points Cp936CharacterOf lists
// (nothing when that code page lacks the character); above U+10FFFF nothing.
void AppendEscapedCodePoint(std::string& out, char32_t codePoint);
