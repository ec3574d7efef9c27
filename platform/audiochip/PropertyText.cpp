#include "platform/audiochip/PropertyText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/audiochip/AudioChipLibrary.h"

namespace platform::audiochip {

void PutText(uint8_t* value, std::string_view text) {
  const size_t length = std::min(text.size(), kPropertyBufferSize - 1);
  std::memcpy(value, text.data(), length);
  value[length] = 0;
}

void PutNumber(uint8_t* value, float number) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, number);
  PutText(value, std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

void PutInteger(uint8_t* value, long number) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, number);
  PutText(value, std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

std::optional<int32_t> ParsePropertyInteger(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

float TakeFloat(const uint8_t* value) {
  float number = 0;
  std::memcpy(&number, value, sizeof number);
  return number;
}

int32_t TakeInteger(const uint8_t* value) {
  int32_t number = 0;
  std::memcpy(&number, value, sizeof number);
  return number;
}

}  // namespace platform::audiochip
