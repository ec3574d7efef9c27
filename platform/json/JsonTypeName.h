#pragma once

#include <json/value.h>

// The value's kind in a word for trace lines: "number", "text", "boolean",
// "array", "object" or "null".
const char* JsonTypeName(const Json::Value& value);
