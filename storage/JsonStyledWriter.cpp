#include "storage/JsonStyledWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr int kIndentSize = 3;
constexpr size_t kRightMargin = 74;

std::string QuoteString(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          quoted += "\\u00";
          quoted.push_back(kHexDigits[(c >> 4) & 0xF]);
          quoted.push_back(kHexDigits[c & 0xF]);
        } else {
          quoted.push_back(c);
        }
    }
  }
  quoted.push_back('"');
  return quoted;
}

// Seventeen significant digits, always marked as a real; locale-independent.
std::string RealText(double value) {
  if (std::isnan(value)) {
    return "null";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-1e+9999" : "1e+9999";
  }
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) {
    text += ".0";
  }
  return text;
}

std::string ScalarText(const Json::Value& value) {
  switch (value.type()) {
    case Json::intValue:
      return std::to_string(value.asLargestInt());
    case Json::uintValue:
      return std::to_string(value.asLargestUInt());
    case Json::realValue:
      return RealText(value.asDouble());
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      return value.getString(&begin, &end) ? QuoteString(std::string_view(begin, end - begin))
                                           : std::string();
    }
    case Json::booleanValue:
      return value.asBool() ? "true" : "false";
    case Json::arrayValue:
      return "[]";  // only asked for empty containers
    case Json::objectValue:
      return "{}";
    case Json::nullValue:
      break;
  }
  return "null";
}

class StyledJsonWriter {
 public:
  std::string Write(const Json::Value& root) {
    WriteValue(root);
    document_ += '\n';
    return std::move(document_);
  }

 private:
  void WriteValue(const Json::Value& value) {
    if (value.isArray() && !value.empty()) {
      WriteArray(value);
    } else if (value.isObject() && !value.empty()) {
      WriteObject(value);
    } else {
      document_ += ScalarText(value);
    }
  }

  void WriteObject(const Json::Value& value) {
    WriteWithIndent("{");
    Indent();
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {  // key byte order
      if (!first) {
        document_ += ',';
      }
      first = false;
      WriteWithIndent(QuoteString(it.name()));
      document_ += " : ";
      WriteValue(*it);
    }
    Unindent();
    WriteWithIndent("}");
  }

  void WriteArray(const Json::Value& value) {
    const Json::ArrayIndex size = value.size();
    std::vector<std::string> oneLineItems;
    if (!FitsOneLine(value, oneLineItems)) {
      WriteWithIndent("[");
      Indent();
      for (Json::ArrayIndex index = 0; index < size; ++index) {
        if (index > 0) {
          document_ += ',';
        }
        WriteIndent();
        WriteValue(value[index]);
      }
      Unindent();
      WriteWithIndent("]");
      return;
    }
    document_ += "[ ";
    for (size_t index = 0; index < oneLineItems.size(); ++index) {
      if (index > 0) {
        document_ += ", ";
      }
      document_ += oneLineItems[index];
    }
    document_ += " ]";
  }

  // One line when the array holds fewer than 25 items, no non-empty container,
  // and "[ a, b ]" stays under the right margin.
  static bool FitsOneLine(const Json::Value& value, std::vector<std::string>& items) {
    const Json::ArrayIndex size = value.size();
    if (size * 3 >= kRightMargin) {
      return false;
    }
    for (Json::ArrayIndex index = 0; index < size; ++index) {
      const Json::Value& item = value[index];
      if ((item.isArray() || item.isObject()) && !item.empty()) {
        return false;
      }
    }
    size_t lineLength = 4 + (size - 1) * 2;
    items.reserve(size);
    for (Json::ArrayIndex index = 0; index < size; ++index) {
      items.push_back(ScalarText(value[index]));
      lineLength += items.back().size();
    }
    return lineLength < kRightMargin;
  }

  // A new line at the current indent, unless the text already stands after
  // " : " or an indent (an opening bracket then stays on its key's line).
  void WriteIndent() {
    if (!document_.empty()) {
      const char last = document_.back();
      if (last == ' ') {
        return;
      }
      if (last != '\n') {
        document_ += '\n';
      }
    }
    document_ += indent_;
  }

  void WriteWithIndent(std::string_view text) {
    WriteIndent();
    document_ += text;
  }

  void Indent() { indent_.append(kIndentSize, ' '); }
  void Unindent() { indent_.resize(indent_.size() - kIndentSize); }

  std::string document_;
  std::string indent_;
};

}  // namespace

std::string WriteStyledJson(const Json::Value& root) { return StyledJsonWriter().Write(root); }
