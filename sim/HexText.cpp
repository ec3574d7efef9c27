#include "sim/HexText.h"

#include <charconv>

#include "storage/JsonAccess.h"

namespace sim {

std::string Hex(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(count * 2, '0');
  for (size_t i = 0; i < count; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char* pair = text.data() + 2 * i;
    const auto [end, error] = std::from_chars(pair, pair + 2, bytes[i], 16);
    if (error != std::errc() || end != pair + 2) return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<uint8_t>> HexMember(const Json::Value& state, std::string_view key,
                                              size_t limit) {
  const Json::Value& member = JsonMember(state, key);
  if (!member.isString()) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = FromHex(JsonString(member));
  if (bytes && bytes->size() > limit) return std::nullopt;
  return bytes;
}

}  // namespace sim
