#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <string_view>

// Guarded access to JSON values: every read of the program's JSON goes
// through these. A value of the wrong type reads as 0, false, empty or absent
// (a null value), an index outside an array as absent, a number that does not
// fit the asked type as 0. Nothing throws, and reading never adds members.

// The member, or a null value when the value is no object or lacks the member.
const Json::Value& JsonMember(const Json::Value& object, std::string_view key);
// The item, or a null value when the value is no array or the index is outside it.
const Json::Value& JsonItem(const Json::Value& array, int64_t index);

// Integers, bools (0 or 1) and integral reals convert when they fit.
int JsonInt(const Json::Value& value);
int64_t JsonInt64(const Json::Value& value);
uint32_t JsonUInt(const Json::Value& value);
// Numbers convert by being nonzero; everything else but true is false.
bool JsonBool(const Json::Value& value);
// Only text reads as text.
std::string JsonString(const Json::Value& value);

inline int JsonInt(const Json::Value& object, std::string_view key) {
  return JsonInt(JsonMember(object, key));
}
inline bool JsonBool(const Json::Value& object, std::string_view key) {
  return JsonBool(JsonMember(object, key));
}
// Device-sized fields: the integer's low byte or low 16 bits, and a flag as 0 or 1.
inline uint8_t JsonByte(const Json::Value& object, std::string_view key) {
  return static_cast<uint8_t>(JsonInt(object, key));
}
inline uint16_t JsonHalf(const Json::Value& object, std::string_view key) {
  return static_cast<uint16_t>(JsonInt(object, key));
}
inline uint8_t JsonFlag(const Json::Value& object, std::string_view key) {
  return JsonBool(object, key) ? 1 : 0;
}
inline std::string JsonString(const Json::Value& object, std::string_view key) {
  return JsonString(JsonMember(object, key));
}

// Writing. The container is made an object (or an array) first when it is
// not one: silently when it is null, with a trace line when another value is
// replaced. The member is created when missing; the array grows with nulls up
// to the index.
Json::Value& WritableMember(Json::Value& object, std::string_view key);
Json::Value& WritableItem(Json::Value& array, Json::ArrayIndex index);

// Names the file a document being changed on this thread came from, so the
// trace of a repair (a value of the wrong type replaced) names it and the key.
class JsonRepairContext {
 public:
  explicit JsonRepairContext(std::string file);
  ~JsonRepairContext();
  JsonRepairContext(const JsonRepairContext&) = delete;
  JsonRepairContext& operator=(const JsonRepairContext&) = delete;

 private:
  std::string file_;
  const std::string* outer_;
};
