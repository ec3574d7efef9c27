#include "storage/JsonReader.h"

#include <algorithm>

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "storage/Cp936Table.h"

namespace {

// Builds the value while it parses; a null target only checks the syntax
// (the item the caller asked to skip, and everything inside it).
class JsonTextParser {
 public:
  JsonTextParser(std::string_view text, std::optional<JsonSkip> skip) : text_(text), skip_(skip) {}

  std::optional<Json::Value> ParseRoot() {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      pos_ = kByteOrderMark.size();
    }
    Json::Value root;
    if (!ParseValue(&root, 0, Context::kRoot)) {
      return std::nullopt;
    }
    return root;
  }

  // The line (from 1) where parsing stopped.
  size_t StopLine() const {
    const std::string_view read = text_.substr(0, std::min(pos_, text_.size()));
    return 1 + static_cast<size_t>(std::count(read.begin(), read.end(), '\n'));
  }

 private:
  // Where a value stands, for finding the skipped item.
  enum class Context { kRoot, kSkipArray, kOther };

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  // White space and comments between tokens; false on an unterminated block comment.
  bool SkipBlanks() {
    const size_t size = text_.size();
    const char* data = text_.data();
    while (pos_ < size) {
      const char c = data[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++pos_;
        // Indentation comes in runs of spaces.
        while (pos_ < size && data[pos_] == ' ') {
          ++pos_;
        }
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
        const size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos) {
          return false;
        }
        pos_ = close + 2;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        const size_t lineEnd = text_.find_first_of("\r\n", pos_ + 2);
        pos_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd;
      } else {
        break;
      }
    }
    return true;
  }

  bool ParseValue(Json::Value* out, int depth, Context context) {
    if (depth >= kMaxJsonDepth || !SkipBlanks() || AtEnd()) {
      return false;
    }
    switch (text_[pos_]) {
      case '{':
        return ParseObject(out, depth, context);
      case '[':
        return ParseArray(out, depth, context);
      case '"': {
        if (out == nullptr) {
          return ParseString(nullptr);
        }
        std::string decoded;
        if (!ParseString(&decoded)) {
          return false;
        }
        *out = Json::Value(decoded);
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

  bool ParseWord(std::string_view word, Json::Value value, Json::Value* out) {
    if (text_.substr(pos_, word.size()) != word) {
      return false;
    }
    pos_ += word.size();
    if (out != nullptr) {
      *out = std::move(value);
    }
    return true;
  }

  bool ParseObject(Json::Value* out, int depth, Context context) {
    ++pos_;  // '{'
    if (out != nullptr) {
      *out = Json::Value(Json::objectValue);
    }
    if (!SkipBlanks()) {
      return false;
    }
    if (Peek() == '}') {
      ++pos_;
      return true;
    }
    std::string name;
    for (;;) {
      if (!SkipBlanks() || Peek() != '"') {
        return false;
      }
      name.clear();
      if (!ParseString(out != nullptr ? &name : nullptr)) {
        return false;
      }
      if (!SkipBlanks() || Peek() != ':') {
        return false;
      }
      ++pos_;
      const bool skipArray = context == Context::kRoot && skip_ && name == skip_->key;
      // A repeated name keeps the last value.
      Json::Value* member = out != nullptr ? &(*out)[name] : nullptr;
      if (!ParseValue(member, depth + 1, skipArray ? Context::kSkipArray : Context::kOther)) {
        return false;
      }
      if (!SkipBlanks()) {
        return false;
      }
      if (Peek() == '}') {
        ++pos_;
        return true;
      }
      if (Peek() != ',') {
        return false;
      }
      ++pos_;
    }
  }

  bool ParseArray(Json::Value* out, int depth, Context context) {
    ++pos_;  // '['
    if (out != nullptr) {
      *out = Json::Value(Json::arrayValue);
    }
    if (!SkipBlanks()) {
      return false;
    }
    if (Peek() == ']') {
      ++pos_;
      return true;
    }
    for (Json::ArrayIndex index = 0;; ++index) {
      Json::Value* item = out != nullptr ? &(*out)[index] : nullptr;
      if (context == Context::kSkipArray && index == skip_->index) {
        item = nullptr;  // stays null in the array
      }
      if (!ParseValue(item, depth + 1, Context::kOther)) {
        return false;
      }
      if (!SkipBlanks()) {
        return false;
      }
      if (Peek() == ']') {
        ++pos_;
        return true;
      }
      if (Peek() != ',') {
        return false;
      }
      ++pos_;
    }
  }

  // The number token: digits, then a fraction, then an exponent, each optional.
  bool ParseNumber(Json::Value* out) {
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
    const std::string_view token = text_.substr(start, pos_ - start);
    // Short integers, nearly every number of a profile, take the quick road.
    const bool negative = token.front() == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    if (!digits.empty() && digits.size() <= 9 &&
        digits.find_first_not_of("0123456789") == std::string_view::npos) {
      if (out != nullptr) {
        int64_t value = 0;
        for (const char c : digits) {
          value = value * 10 + (c - '0');
        }
        *out = Json::Value(static_cast<Json::Int64>(negative ? -value : value));
      }
      return true;
    }
    if (out == nullptr) {
      Json::Value unused;
      return DecodeNumber(token, unused);
    }
    return DecodeNumber(token, *out);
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
  // A null target only checks it.
  bool ParseString(std::string* out) {
    ++pos_;  // '"'
    for (;;) {
      // Plain bytes up to the next quote or backslash, in one piece.
      size_t stop = pos_;
      while (stop < text_.size() && text_[stop] != '"' && text_[stop] != '\\') {
        ++stop;
      }
      if (out != nullptr) {
        out->append(text_.data() + pos_, stop - pos_);
      }
      pos_ = stop;
      if (AtEnd()) {
        return false;
      }
      if (text_[pos_++] == '"') {
        return true;
      }
      if (AtEnd()) {
        return false;
      }
      const char escape = text_[pos_++];
      char plain = 0;
      switch (escape) {
        case '"':
          plain = '"';
          break;
        case '/':
          plain = '/';
          break;
        case '\\':
          plain = '\\';
          break;
        case 'b':
          plain = '\b';
          break;
        case 'f':
          plain = '\f';
          break;
        case 'n':
          plain = '\n';
          break;
        case 'r':
          plain = '\r';
          break;
        case 't':
          plain = '\t';
          break;
        case 'u': {
          char32_t codePoint = 0;
          if (!ParseUnicodeEscape(codePoint)) {
            return false;
          }
          if (out != nullptr) {
            AppendEscapedCodePoint(*out, codePoint);
          }
          continue;
        }
        default:
          return false;
      }
      if (out != nullptr) {
        out->push_back(plain);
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
  std::optional<JsonSkip> skip_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<Json::Value> ParseJsonText(std::string_view text) {
  return JsonTextParser(text, std::nullopt).ParseRoot();
}

std::optional<Json::Value> ParseJsonTextSkipping(std::string_view text, const JsonSkip& skip) {
  return JsonTextParser(text, skip).ParseRoot();
}

std::optional<Json::Value> ParseJsonTextReporting(std::string_view text, const JsonSkip* skip,
                                                  size_t* errorLine) {
  JsonTextParser parser(text, skip ? std::optional<JsonSkip>(*skip) : std::nullopt);
  std::optional<Json::Value> root = parser.ParseRoot();
  if (!root && errorLine != nullptr) *errorLine = parser.StopLine();
  return root;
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
