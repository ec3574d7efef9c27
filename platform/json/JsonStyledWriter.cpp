#include "platform/json/JsonStyledWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/text/Utf8.h"

namespace {

constexpr int kIndentSize = 3;
constexpr size_t kRightMargin = 74;

bool NeedsEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// A string read from a file may hold bytes that are not UTF-8 (or code-page
// 936 bytes from a \u escape); they are written as U+FFFD, so every file the
// program writes is UTF-8.
void AppendQuoted(std::string& out, std::string_view bytes) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string sanitized;
  std::string_view text = bytes;
  if (!platform::IsValidUtf8(bytes)) {
    sanitized = platform::SanitizeUtf8(bytes);
    text = sanitized;
  }
  out.push_back('"');
  size_t plainStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!NeedsEscape(c)) {
      continue;
    }
    out.append(text.data() + plainStart, i - plainStart);
    plainStart = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(kHexDigits[(c >> 4) & 0xF]);
        out.push_back(kHexDigits[c & 0xF]);
    }
  }
  out.append(text.data() + plainStart, text.size() - plainStart);
  out.push_back('"');
}

// Seventeen significant digits, always marked as a real; locale-independent.
void AppendReal(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "null";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-1e+9999" : "1e+9999";
    return;
  }
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  const std::string_view text(buffer, result.ptr - buffer);
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) {
    out += ".0";
  }
}

template <typename Integer>
void AppendInteger(std::string& out, Integer value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Scalars, and empty containers, as they stand on one line.
void AppendScalar(std::string& out, const Json::Value& value) {
  switch (value.type()) {
    case Json::intValue:
      AppendInteger(out, value.asLargestInt());
      return;
    case Json::uintValue:
      AppendInteger(out, value.asLargestUInt());
      return;
    case Json::realValue:
      AppendReal(out, value.asDouble());
      return;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      if (value.getString(&begin, &end)) {
        AppendQuoted(out, std::string_view(begin, end - begin));
      }
      return;
    }
    case Json::booleanValue:
      out += value.asBool() ? "true" : "false";
      return;
    case Json::arrayValue:
      out += "[]";
      return;
    case Json::objectValue:
      out += "{}";
      return;
    case Json::nullValue:
      break;
  }
  out += "null";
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
      AppendScalar(document_, value);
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
      WriteIndent();
      const char* end = nullptr;
      const char* key = it.memberName(&end);
      AppendQuoted(document_, std::string_view(key, end - key));
      document_ += " : ";
      WriteValue(*it);
    }
    Unindent();
    WriteWithIndent("}");
  }

  void WriteArray(const Json::Value& value) {
    if (AppendOneLine(value)) {
      return;
    }
    WriteWithIndent("[");
    Indent();
    const Json::ArrayIndex size = value.size();
    for (Json::ArrayIndex index = 0; index < size; ++index) {
      if (index > 0) {
        document_ += ',';
      }
      WriteIndent();
      WriteValue(value[index]);
    }
    Unindent();
    WriteWithIndent("]");
  }

  // "[ a, b ]" when the array holds fewer than 25 items, no non-empty
  // container, and the line stays under the right margin.
  bool AppendOneLine(const Json::Value& value) {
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
    line_.assign("[ ");
    for (Json::ArrayIndex index = 0; index < size; ++index) {
      if (index > 0) {
        line_ += ", ";
      }
      AppendScalar(line_, value[index]);
      if (line_.size() + 2 >= kRightMargin) {
        return false;
      }
    }
    line_ += " ]";
    document_ += line_;
    return true;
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
  std::string line_;
};

}  // namespace

std::string WriteStyledJson(const Json::Value& root) { return StyledJsonWriter().Write(root); }
