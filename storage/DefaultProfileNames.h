#pragma once

#include <optional>

#include "dui/CDuiString.h"

// The names new profiles get, per interface language index: the pattern
// filled with a number from 1. Languages without a pattern of their own
// (beyond the table or null) name profiles with the index-1 pattern, so no
// name is ever empty.
inline constexpr const char* DefaultProfileNames[] = {
    "Профіль %d",
    "Profile %d",
    "โปรไฟล์ %d",
    "配置文件 %d",
};
inline constexpr int kFallbackNameLanguage = 1;
// Numbers a default name can carry.
inline constexpr int kMaxDefaultNameNumber = 50;

// The pattern profiles are named with under this language.
const char* DefaultNamePattern(int languageIndex);
DuiLib::CDuiString MakeDefaultProfileName(int languageIndex, int number);
// Whether the name is this language's default name with this number,
// ignoring case (Unicode simple case folding).
bool IsDefaultProfileName(const DuiLib::CDuiString& name, int languageIndex, int number);
// The number of a default name of any language that has a pattern, 1 to
// kMaxDefaultNameNumber, ignoring case; empty for any other name.
std::optional<int> DefaultProfileNameNumber(const DuiLib::CDuiString& name);
