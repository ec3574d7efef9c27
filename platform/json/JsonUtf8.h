#pragma once

#include <json/value.h>

// Whether a key or a string anywhere in value holds bytes that are not UTF-8
// (jsoncpp takes string bytes as they come). Such a value is not written back
// as it was read: the writer turns those bytes into U+FFFD.
bool HoldsTextNotUtf8(const Json::Value& value);

// The value with every key and string made UTF-8 (invalid bytes as U+FFFD),
// as the writer would write it.
Json::Value WithUtf8Text(const Json::Value& value);
