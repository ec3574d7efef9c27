#pragma once

#include <json/value.h>

#include <string>

// The program's JSON text: the classic styled layout (three-space indent,
// "key" : value, members in key byte order, short arrays of scalars on one
// line as [ 1, 2 ], integers as integers) with UTF-8 text written unchanged,
// never as \u escapes, and each invalid byte sequence as U+FFFD. Only the
// quote, the backslash and bytes below 0x20 are escaped. Ends with one line end.
std::string WriteStyledJson(const Json::Value& root);
