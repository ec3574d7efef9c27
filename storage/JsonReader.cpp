#include "storage/JsonReader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "storage/Cp936Table.h"

namespace {

class JsonTextParser {
 public:
  explicit JsonTextParser(std::string_view text) : text_(text) {}

  std::optional<Json::Value> ParseRoot() {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      pos_ = kByteOrderMark.size();
    }
    Json::Value root;
    if (!ParseValue(root, 0)) {
      return std::nullopt;
    }
    return root;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  // White space and comments between tokens; false on an unterminated block comment.
  bool SkipBlanks() {
    while (!AtEnd()) {
      const char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
        const size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos) {
          return false;
        }
        pos_ = close + 2;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        pos_ += 2;
        while (!AtEnd() && text_[pos_] != '\n' && text_[pos_] != '\r') {
          ++pos_;
        }
      } else {
        break;
      }
    }
    return true;
  }

  bool ParseValue(Json::Value& out, int depth) {
    if (depth >= kMaxJsonDepth || !SkipBlanks() || AtEnd()) {
      return false;
    }
    switch (text_[pos_]) {
      case '{':
        return ParseObject(out, depth);
      case '[':
        return ParseArray(out, depth);
      case '"': {
        std::string decoded;
        if (!ParseString(decoded)) {
          return false;
        }
        out = Json::Value(decoded);
        return true;
      }
      case 't':
        return ParseWord("true", Json::Value(true), out);
      case 'f':
        return ParseWord("false", Json::Value(false), out);
      case 'n':
        return ParseWord("null", Json::Value(), out);
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) {
          return ParseNumber(out);
        }
        return false;
    }
  }

  bool ParseWord(std::string_view word, Json::Value value, Json::Value& out) {
    if (text_.substr(pos_, word.size()) != word) {
      return false;
    }
    pos_ += word.size();
    out = std::move(value);
    return true;
  }

  bool ParseObject(Json::Value& out, int depth) {
    ++pos_;  // '{'
    Json::Value object(Json::objectValue);
    if (!SkipBlanks()) {
      return false;
    }
    if (Peek() == '}') {
      ++pos_;
      out = std::move(object);
      return true;
    }
    for (;;) {
      if (!SkipBlanks() || Peek() != '"') {
        return false;
      }
      std::string name;
      if (!ParseString(name)) {
        return false;
      }
      if (!SkipBlanks() || Peek() != ':') {
        return false;
      }
      ++pos_;
      Json::Value member;
      if (!ParseValue(member, depth + 1)) {
        return false;
      }
      object[name] = std::move(member);  // a repeated name keeps the last value
      if (!SkipBlanks()) {
        return false;
      }
      if (Peek() == '}') {
        ++pos_;
        out = std::move(object);
        return true;
      }
      if (Peek() != ',') {
        return false;
      }
      ++pos_;
    }
  }

  bool ParseArray(Json::Value& out, int depth) {
    ++pos_;  // '['
    Json::Value array(Json::arrayValue);
    if (!SkipBlanks()) {
      return false;
    }
    if (Peek() == ']') {
      ++pos_;
      out = std::move(array);
      return true;
    }
    for (;;) {
      Json::Value item;
      if (!ParseValue(item, depth + 1)) {
        return false;
      }
      array.append(std::move(item));
      if (!SkipBlanks()) {
        return false;
      }
      if (Peek() == ']') {
        ++pos_;
        out = std::move(array);
        return true;
      }
      if (Peek() != ',') {
        return false;
      }
      ++pos_;
    }
  }

  // The number token: digits, then a fraction, then an exponent, each optional.
  bool ParseNumber(Json::Value& out) {
    const size_t start = pos_;
    if (Peek() == '-') {
      ++pos_;
    }
    auto skipDigits = [this] {
      while (Peek() >= '0' && Peek() <= '9') {
        ++pos_;
      }
    };
    skipDigits();
    if (Peek() == '.') {
      ++pos_;
      skipDigits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') {
        ++pos_;
      }
      skipDigits();
    }
    return DecodeNumber(text_.substr(start, pos_ - start), out);
  }

  // Integers stay integers while they fit 64 bits; everything else is a real.
  static bool DecodeNumber(std::string_view token, Json::Value& out) {
    const bool negative = token.front() == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    if (digits.find_first_of(".eE") != std::string_view::npos) {
      return DecodeReal(token, out);
    }
    uint64_t magnitude = 0;
    if (!digits.empty()) {
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
      if (error != std::errc() || end != digits.data() + digits.size()) {
        return DecodeReal(token, out);
      }
    }
    constexpr uint64_t kLargestNegative = uint64_t{1} << 63;
    if (negative) {
      if (magnitude > kLargestNegative) {
        return DecodeReal(token, out);
      }
      out = Json::Value(magnitude == kLargestNegative ? std::numeric_limits<Json::Int64>::min()
                                                      : -static_cast<Json::Int64>(magnitude));
    } else if (magnitude <= static_cast<uint64_t>(std::numeric_limits<Json::Int>::max())) {
      out = Json::Value(static_cast<Json::Int64>(magnitude));
    } else {
      out = Json::Value(static_cast<Json::UInt64>(magnitude));
    }
    return true;
  }

  static bool DecodeReal(std::string_view token, Json::Value& out) {
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (end != token.data() + token.size()) {
      return false;
    }
    if (error == std::errc::result_out_of_range) {
      const size_t exponent = token.find_first_of("eE");
      const bool tiny = exponent != std::string_view::npos && exponent + 1 < token.size() &&
                        token[exponent + 1] == '-';
      const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
      value = token.front() == '-' ? -magnitude : magnitude;
    } else if (error != std::errc()) {
      return false;
    }
    out = Json::Value(value);
    return true;
  }

  // A string token from its opening quote; raw bytes are taken as they are.
  bool ParseString(std::string& out) {
    ++pos_;  // '"'
    for (;;) {
      if (AtEnd()) {
        return false;
      }
      const char c = text_[pos_++];
      if (c == '"') {
        return true;
      }
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (AtEnd()) {
        return false;
      }
      const char escape = text_[pos_++];
      switch (escape) {
        case '"':
          out.push_back('"');
          break;
        case '/':
          out.push_back('/');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          char32_t codePoint = 0;
          if (!ParseUnicodeEscape(codePoint)) {
            return false;
          }
          AppendEscapedCodePoint(out, codePoint);
          break;
        }
        default:
          return false;
      }
    }
  }

  // After "\u": four hex digits; a high surrogate takes the "\uXXXX" that must follow.
  bool ParseUnicodeEscape(char32_t& codePoint) {
    uint32_t unit = 0;
    if (!ParseHex4(unit)) {
      return false;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      uint32_t low = 0;
      if (text_.substr(pos_, 2) != "\\u") {
        return false;
      }
      pos_ += 2;
      if (!ParseHex4(low)) {
        return false;
      }
      unit = 0x10000 + ((unit & 0x3FF) << 10) + (low & 0x3FF);
    }
    codePoint = unit;
    return true;
  }

  bool ParseHex4(uint32_t& value) {
    if (text_.size() - pos_ < 4) {
      return false;
    }
    const char* first = text_.data() + pos_;
    for (int i = 0; i < 4; ++i) {
      const char c = first[i];
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
        return false;
      }
    }
    std::from_chars(first, first + 4, value, 16);
    pos_ += 4;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<Json::Value> ParseJsonText(std::string_view text) {
  return JsonTextParser(text).ParseRoot();
}

void AppendEscapedCodePoint(std::string& out, char32_t codePoint) {
  if (codePoint <= 0x7F) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint <= 0x7FF) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint <= 0xFFFF) {
    if (const std::optional<uint16_t> cp936 = Cp936CharacterOf(codePoint)) {
      if (*cp936 != 0) {
        out.push_back(static_cast<char>(*cp936 >> 8));
        out.push_back(static_cast<char>(*cp936 & 0xFF));
      }
      return;
    }
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint <= 0x10FFFF) {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}
