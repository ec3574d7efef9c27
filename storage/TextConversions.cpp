#include "storage/TextConversions.h"

#include <climits>
#include <cstring>
#include <string_view>

using DuiLib::CDuiString;

namespace {

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

bool IsCBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Leading blanks, a sign, then decimal digits; saturates at the int bounds.
int ReadDecimal(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsCBlank(text[pos])) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  long long value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) {
      value = static_cast<long long>(INT_MAX) + 1;
    }
  }
  if (negative) {
    return static_cast<int>(-value);
  }
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

CDuiString Utf8ToDuiString(const std::string& bytes) { return CDuiString(UpToZero(bytes)); }

CDuiString Utf8ToCString(const char* bytes) {
  return bytes ? CDuiString(std::string_view(bytes)) : CDuiString();
}

std::string WideToUtf8(const char* text) {
  return text ? DuiLib::SanitizeUtf8(text) : std::string();
}

std::string WideToUtf8(const CDuiString& text) { return std::string(UpToZero(text.view())); }

std::string WideToAnsi(const char* text) { return WideToUtf8(text); }

std::string CStringToOem(const CDuiString& text) { return WideToUtf8(text); }

std::string FormatHex8(uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) {
    text[i] = kDigits[value & 0xF];
  }
  return text;
}

size_t RemoveChar(char* text, char removed) {
  if (text == nullptr) {
    return 0;
  }
  size_t kept = 0;
  for (const char* read = text; *read != '\0'; ++read) {
    if (*read != removed) {
      text[kept++] = *read;
    }
  }
  text[kept] = '\0';
  return kept;
}

bool IsBlank(const CDuiString& text) {
  CDuiString trimmed = text;
  trimmed.Trim();
  return trimmed.IsEmpty();
}

bool SplitNameIndex(const CDuiString& name, CDuiString& prefix, int& number) {
  const std::string& text = name.str();
  const size_t underscore = text.rfind('_');
  if (underscore == std::string::npos) {
    return false;
  }
  prefix = CDuiString(std::string_view(text).substr(0, underscore + 1));
  number = ReadDecimal(std::string_view(text).substr(underscore + 1));
  return true;
}

bool SplitNameDigits(const CDuiString& name, CDuiString& prefix, int& number) {
  const std::string& text = name.str();
  const size_t underscore = text.rfind('_');
  if (underscore == std::string::npos || underscore + 1 == text.size()) return false;
  for (size_t i = underscore + 1; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return SplitNameIndex(name, prefix, number);
}

uint8_t StepWrap(bool up, uint8_t limit, uint8_t value, uint8_t step) {
  if (up) {
    const uint8_t next = static_cast<uint8_t>(value + step);
    return next < limit ? next : 0;
  }
  const uint8_t next = static_cast<uint8_t>(value - step);
  return next < limit ? next : static_cast<uint8_t>(limit - step);
}

void ZeroFill(void* buffer, size_t count) {
  if (buffer != nullptr && count > 0) {
    std::memset(buffer, 0, count);
  }
}
