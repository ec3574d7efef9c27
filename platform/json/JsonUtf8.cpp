#include "platform/json/JsonUtf8.h"

#include <string_view>

#include "platform/text/Utf8.h"

bool HoldsTextNotUtf8(const Json::Value& value) {
  if (value.isString()) {
    const char* begin = nullptr;
    const char* end = nullptr;
    return value.getString(&begin, &end) &&
           !platform::IsValidUtf8(std::string_view(begin, end - begin));
  }
  if (value.isArray()) {
    for (const Json::Value& item : value)
      if (HoldsTextNotUtf8(item)) return true;
    return false;
  }
  if (!value.isObject()) return false;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const char* end = nullptr;
    const char* key = it.memberName(&end);
    if (!platform::IsValidUtf8(std::string_view(key, end - key)) || HoldsTextNotUtf8(*it))
      return true;
  }
  return false;
}

Json::Value WithUtf8Text(const Json::Value& value) {
  if (value.isString()) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!value.getString(&begin, &end)) return value;
    return Json::Value(platform::SanitizeUtf8(std::string_view(begin, end - begin)));
  }
  if (value.isArray()) {
    Json::Value out(Json::arrayValue);
    for (const Json::Value& item : value) out.append(WithUtf8Text(item));
    return out;
  }
  if (!value.isObject()) return value;
  Json::Value out(Json::objectValue);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const char* end = nullptr;
    const char* key = it.memberName(&end);
    out[platform::SanitizeUtf8(std::string_view(key, end - key))] = WithUtf8Text(*it);
  }
  return out;
}
