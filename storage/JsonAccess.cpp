#include "storage/JsonAccess.h"

#include <cmath>
#include <limits>

#include "platform/json/JsonTypeName.h"
#include "platform/trace/DebugOutput.h"

namespace {

const Json::Value& NullValue() {
  static const Json::Value null;
  return null;
}

template <typename T>
T ConvertNumber(const Json::Value& value) {
  using Limits = std::numeric_limits<T>;
  switch (value.type()) {
    case Json::intValue: {
      const Json::Int64 number = value.asInt64();
      if constexpr (Limits::is_signed) {
        return number >= Limits::min() && number <= Limits::max() ? static_cast<T>(number) : 0;
      } else {
        return number >= 0 && static_cast<Json::UInt64>(number) <= Limits::max()
                   ? static_cast<T>(number)
                   : 0;
      }
    }
    case Json::uintValue: {
      const Json::UInt64 number = value.asUInt64();
      return number <= static_cast<Json::UInt64>(Limits::max()) ? static_cast<T>(number) : 0;
    }
    case Json::realValue: {
      // Only integral reals within range convert, as the library allows;
      // NaN fails every test.
      const double number = value.asDouble();
      const double low = static_cast<double>(Limits::min()) - 1.0;
      const double high = static_cast<double>(Limits::max()) + 1.0;
      const bool fits = number > low && number < high && std::trunc(number) == number;
      return fits ? static_cast<T>(number) : 0;
    }
    case Json::booleanValue:
      return value.asBool() ? 1 : 0;
    default:
      return 0;
  }
}

thread_local const std::string* repairFile = nullptr;

// what: "object" or "array"; holding: the key or item about to be written in it.
void MakeContainer(Json::Value& value, Json::ValueType type, const char* what,
                   const std::string& holding) {
  if (value.type() == type) {
    return;
  }
  if (!value.isNull()) {
    DebugOutput("JSON: " + (repairFile ? *repairFile + ": " : std::string()) + "replacing a " +
                JsonTypeName(value) + " by an " + what + " to hold " + holding + "\n");
  }
  value = Json::Value(type);
}

}  // namespace

const Json::Value& JsonMember(const Json::Value& object, std::string_view key) {
  if (!object.isObject()) {
    return NullValue();
  }
  const Json::Value* member = object.find(key.data(), key.data() + key.size());
  return member ? *member : NullValue();
}

const Json::Value& JsonItem(const Json::Value& array, int64_t index) {
  if (!array.isArray() || index < 0 || index >= static_cast<int64_t>(array.size())) {
    return NullValue();
  }
  return array[static_cast<Json::ArrayIndex>(index)];
}

int JsonInt(const Json::Value& value) { return ConvertNumber<int>(value); }
int64_t JsonInt64(const Json::Value& value) { return ConvertNumber<int64_t>(value); }
uint32_t JsonUInt(const Json::Value& value) { return ConvertNumber<uint32_t>(value); }

bool JsonBool(const Json::Value& value) {
  switch (value.type()) {
    case Json::booleanValue:
      return value.asBool();
    case Json::intValue:
      return value.asInt64() != 0;
    case Json::uintValue:
      return value.asUInt64() != 0;
    case Json::realValue: {
      const double number = value.asDouble();
      return number != 0.0 && !std::isnan(number);
    }
    default:
      return false;
  }
}

std::string JsonString(const Json::Value& value) {
  if (!value.isString()) {
    return std::string();
  }
  const char* begin = nullptr;
  const char* end = nullptr;
  return value.getString(&begin, &end) ? std::string(begin, end) : std::string();
}

Json::Value& WritableMember(Json::Value& object, std::string_view key) {
  if (!object.isObject())
    MakeContainer(object, Json::objectValue, "object", "\"" + std::string(key) + "\"");
  return object[std::string(key)];
}

Json::Value& WritableItem(Json::Value& array, Json::ArrayIndex index) {
  if (!array.isArray())
    MakeContainer(array, Json::arrayValue, "array", "item " + std::to_string(index));
  return array[index];
}

JsonRepairContext::JsonRepairContext(std::string file)
    : file_(std::move(file)), outer_(repairFile) {
  repairFile = &file_;
}

JsonRepairContext::~JsonRepairContext() { repairFile = outer_; }
