#pragma once

#include <initializer_list>
#include <string>

// The loaded language's text of a text id (English where it lacks one).
std::string LoadedLanguageText(const char* id);

// The text with its "%s" marks replaced by the values, in order. A
// translation with fewer marks shows fewer values and never reads past them;
// marks inside a value are left alone.
std::string FillInPlaceholders(std::string text, std::initializer_list<std::string> values);
