#include "dui/CDuiString.h"

#include <QChar>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/text/Utf8.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

constexpr char32_t kReplacement = platform::kReplacementCharacter;
// Bounds a width or precision so that no format string can ask for gigabytes.
constexpr int kMaxFieldWidth = 4096;

using platform::DecodeUtf8One;

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) out.push_back(DecodeUtf8One(s, pos));
  return out;
}

int CountCodePoints(std::string_view s) {
  int count = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

char32_t AsciiLower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

template <typename Map>
std::string MapCodePoints(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) AppendUtf8(out, map(DecodeUtf8One(s, pos)));
  return out;
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// ---- checked Format ----

struct Conversion {
  std::string flags;
  int width = -1;  // -1: none; -2: from an argument
  int precision = -1;
  char conversion = 0;
  size_t end = 0;  // one past the conversion character
};

// Parses the conversion that starts at format[start] == '%'. False when the
// text does not form a complete conversion.
bool ParseConversion(std::string_view f, size_t start, Conversion& c) {
  size_t i = start + 1;
  while (i < f.size() && std::strchr("-+ #0", f[i]) && f[i] != '\0') c.flags += f[i++];
  const auto readNumber = [&](int& out) {
    long long value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
      value = std::min<long long>(value * 10 + (f[i] - '0'), kMaxFieldWidth);
      ++i;
    }
    out = static_cast<int>(value);
  };
  if (i < f.size() && f[i] == '*') {
    c.width = -2;
    ++i;
  } else if (i < f.size() && f[i] >= '0' && f[i] <= '9') {
    readNumber(c.width);
  }
  if (i < f.size() && f[i] == '.') {
    ++i;
    if (i < f.size() && f[i] == '*') {
      c.precision = -2;
      ++i;
    } else {
      readNumber(c.precision);
    }
  }
  // Length modifiers carry no meaning here: every argument knows its type.
  static constexpr std::string_view kModifiers[] = {"I64", "I32", "hh", "ll", "h", "l", "L",
                                                    "q",   "z",   "j",  "t",  "I", "w"};
  for (bool found = true; found;) {
    found = false;
    for (auto m : kModifiers) {
      if (f.substr(i, m.size()) == m) {
        i += m.size();
        found = true;
        break;
      }
    }
  }
  if (i >= f.size() || !std::strchr("diuoxXcCsSfFeEgGaAp%", f[i]) || f[i] == '\0') return false;
  c.conversion = f[i];
  c.end = i + 1;
  return true;
}

bool IsInteger(const CDuiString::FormatArg& a) {
  return a.kind == CDuiString::FormatArg::kSigned || a.kind == CDuiString::FormatArg::kUnsigned;
}

bool Accepts(char conversion, const CDuiString::FormatArg& a) {
  using Arg = CDuiString::FormatArg;
  switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'c':
    case 'C':
      return IsInteger(a);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      return a.kind == Arg::kFloating;
    case 's':
    case 'S':
      return a.kind == Arg::kText;
    case 'p':
      return a.kind == Arg::kPointer;
  }
  return false;
}

template <typename... T>
std::string Printf(const std::string& spec, T... values) {
  const int size = std::snprintf(nullptr, 0, spec.c_str(), values...);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), spec.c_str(), values...);
  out.resize(static_cast<size_t>(size));
  return out;
}

std::string Pad(std::string text, int width, bool left) {
  const int length = CountCodePoints(text);
  if (width <= length) return text;
  const std::string padding(static_cast<size_t>(width - length), ' ');
  return left ? text + padding : padding + text;
}

// width and precision: -1 when not given.
std::string FormatOne(const Conversion& c, const std::string& flags, int width, int precision,
                      const CDuiString::FormatArg& a) {
  using Arg = CDuiString::FormatArg;
  const bool left = flags.find('-') != std::string::npos;

  switch (c.conversion) {
    case 's':
    case 'S': {
      std::string text = SanitizeUtf8(a.text);
      if (precision >= 0) text = CDuiString(text).Left(precision).str();
      return Pad(std::move(text), width, left);
    }
    case 'c':
    case 'C': {
      std::string text;
      const unsigned long long v = a.kind == Arg::kSigned && a.signedValue < 0
                                       ? static_cast<unsigned char>(a.signedValue)
                                       : a.unsignedValue;
      AppendUtf8(text, v > 0x10FFFF ? kReplacement : static_cast<char32_t>(v));
      return Pad(std::move(text), width, left);
    }
    default:
      break;
  }

  std::string spec = "%" + flags;
  if (width >= 0) spec += std::to_string(width);
  if (precision >= 0) spec += "." + std::to_string(precision);
  switch (c.conversion) {
    case 'd':
    case 'i':
      if (a.kind == Arg::kUnsigned) return Printf(spec + "llu", a.unsignedValue);
      return Printf(spec + "lld", a.signedValue);
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
      unsigned long long v = a.unsignedValue;
      if (a.kind == Arg::kSigned && a.byteSize < 8)  // as the unsigned type of its width
        v &= (1ULL << (a.byteSize * 8)) - 1;
      return Printf(spec + "ll" + c.conversion, v);
    }
    case 'p':
      return Printf(spec + "p", a.pointer);
    default:
      return Printf(spec + "L" + c.conversion, a.floatingValue);
  }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t codePoint) { platform::AppendUtf8(out, codePoint); }

std::string SanitizeUtf8(std::string_view bytes) { return platform::SanitizeUtf8(bytes); }

CDuiString::CDuiString(const char* text) : text_(SanitizeUtf8(text ? text : "")) {}

CDuiString::CDuiString(const char* text, int byteLength) {
  if (!text) return;
  const std::string_view all(text);
  text_ = SanitizeUtf8(byteLength < 0 ? all : all.substr(0, static_cast<size_t>(byteLength)));
}

CDuiString::CDuiString(std::string_view text) : text_(SanitizeUtf8(text)) {}
CDuiString::CDuiString(const std::string& text) : text_(SanitizeUtf8(text)) {}
CDuiString::CDuiString(char32_t codePoint) { AppendUtf8(text_, codePoint); }

int CDuiString::GetLength() const { return CountCodePoints(text_); }

size_t CDuiString::ByteOffset(int index) const {
  if (index <= 0) return 0;
  size_t pos = 0;
  for (int n = 0; n < index && pos < text_.size(); ++n) DecodeUtf8One(text_, pos);
  return pos;
}

char32_t CDuiString::GetAt(int index) const {
  if (index < 0) return 0;
  size_t pos = ByteOffset(index);
  return pos < text_.size() ? DecodeUtf8One(text_, pos) : 0;
}

void CDuiString::Assign(std::string_view text) { text_ = SanitizeUtf8(text); }
void CDuiString::Append(std::string_view text) { text_ += SanitizeUtf8(text); }

CDuiString& CDuiString::operator=(const char* text) {
  Assign(text ? text : "");
  return *this;
}
CDuiString& CDuiString::operator+=(const CDuiString& text) {
  text_ += text.text_;
  return *this;
}
CDuiString& CDuiString::operator+=(const char* text) {
  Append(text ? text : "");
  return *this;
}
CDuiString& CDuiString::operator+=(char32_t codePoint) {
  AppendUtf8(text_, codePoint);
  return *this;
}

CDuiString operator+(const CDuiString& a, const CDuiString& b) {
  CDuiString out(a);
  out += b;
  return out;
}
CDuiString operator+(const CDuiString& a, const char* b) {
  CDuiString out(a);
  out += b;
  return out;
}
CDuiString operator+(const char* a, const CDuiString& b) {
  CDuiString out(a);
  out += b;
  return out;
}

int CDuiString::Compare(std::string_view other) const {
  return Sign(std::string_view(text_).compare(other));
}

int CDuiString::CompareNoCase(std::string_view other) const {
  const size_t n = std::min(text_.size(), other.size());
  for (size_t i = 0; i < n; ++i) {
    const auto a = AsciiLower(static_cast<unsigned char>(text_[i]));
    const auto b = AsciiLower(static_cast<unsigned char>(other[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return Sign(static_cast<long long>(text_.size()) - static_cast<long long>(other.size()));
}

int CDuiString::CompareCaseFolded(std::string_view other) const {
  const std::string_view mine = text_;
  size_t i = 0, j = 0;
  while (i < mine.size() && j < other.size()) {
    const char32_t a = QChar::toCaseFolded(DecodeUtf8One(mine, i));
    const char32_t b = QChar::toCaseFolded(DecodeUtf8One(other, j));
    if (a != b) return a < b ? -1 : 1;
  }
  if (i < mine.size()) return 1;
  if (j < other.size()) return -1;
  return 0;
}

CDuiString CDuiString::Left(int count) const { return Mid(0, count); }

CDuiString CDuiString::Mid(int start, int count) const {
  CDuiString out;
  if (start < 0) start = 0;
  const size_t from = ByteOffset(start);
  if (count < 0) {
    out.text_ = text_.substr(from);
  } else {
    size_t to = from;
    for (int n = 0; n < count && to < text_.size(); ++n) DecodeUtf8One(text_, to);
    out.text_ = text_.substr(from, to - from);
  }
  return out;
}

CDuiString CDuiString::Right(int count) const {
  const int length = GetLength();
  if (count <= 0) return CDuiString();
  return Mid(std::max(0, length - count));
}

int CDuiString::Find(char32_t codePoint, int start) const {
  std::string needle;
  AppendUtf8(needle, codePoint);
  return Find(needle, start);
}

int CDuiString::Find(std::string_view text, int start) const {
  if (start < 0) start = 0;
  const size_t from = ByteOffset(start);
  if (from > text_.size() || (from == text_.size() && start > GetLength())) return -1;
  const std::string needle = SanitizeUtf8(text);
  const size_t at = text_.find(needle, from);
  if (at == std::string::npos) return -1;
  // A valid needle only matches at character boundaries of a valid text.
  return CountCodePoints(std::string_view(text_).substr(0, at));
}

int CDuiString::ReverseFind(char32_t codePoint) const {
  std::string needle;
  AppendUtf8(needle, codePoint);
  const size_t at = text_.rfind(needle);
  return at == std::string::npos ? -1 : CountCodePoints(std::string_view(text_).substr(0, at));
}

int CDuiString::Replace(std::string_view from, std::string_view to) {
  if (from.empty()) return 0;
  const std::string needle = SanitizeUtf8(from);
  const std::string replacement = SanitizeUtf8(to);
  std::string out;
  int count = 0;
  size_t pos = 0;
  for (size_t at; (at = text_.find(needle, pos)) != std::string::npos; pos = at + needle.size()) {
    out.append(text_, pos, at - pos);
    out += replacement;
    ++count;
  }
  if (count == 0) return 0;
  out.append(text_, pos, std::string::npos);
  text_ = std::move(out);
  return count;
}

void CDuiString::MakeUpper() {
  text_ = MapCodePoints(text_, [](char32_t c) { return QChar::toUpper(c); });
}

void CDuiString::MakeLower() {
  text_ = MapCodePoints(text_, [](char32_t c) { return QChar::toLower(c); });
}

void CDuiString::TrimLeft() {
  size_t pos = 0;
  while (pos < text_.size()) {
    size_t next = pos;
    if (!QChar::isSpace(DecodeUtf8One(text_, next))) break;
    pos = next;
  }
  text_.erase(0, pos);
}

void CDuiString::TrimRight() {
  const std::vector<char32_t> chars = Decode(text_);
  size_t keep = chars.size();
  while (keep > 0 && QChar::isSpace(chars[keep - 1])) --keep;
  if (keep == chars.size()) return;
  text_.resize(ByteOffset(static_cast<int>(keep)));
}

void CDuiString::Trim() {
  TrimRight();
  TrimLeft();
}

void CDuiString::TrimLeft(char32_t codePoint) {
  std::string unit;
  AppendUtf8(unit, codePoint);
  size_t pos = 0;
  while (text_.compare(pos, unit.size(), unit) == 0) pos += unit.size();
  text_.erase(0, pos);
}

void CDuiString::TrimRight(char32_t codePoint) {
  std::string unit;
  AppendUtf8(unit, codePoint);
  while (text_.size() >= unit.size() &&
         text_.compare(text_.size() - unit.size(), unit.size(), unit) == 0)
    text_.resize(text_.size() - unit.size());
}

std::string CDuiString::FormatChecked(std::string_view f, const std::vector<FormatArg>& args) {
  std::string out;
  size_t next = 0;  // next argument to read
  size_t i = 0;
  while (i < f.size()) {
    const size_t percent = f.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(f.substr(i));
      break;
    }
    out.append(f.substr(i, percent - i));
    Conversion c;
    if (!ParseConversion(f, percent, c)) {  // incomplete: the '%' stands for itself
      out += '%';
      i = percent + 1;
      continue;
    }
    i = c.end;
    if (c.conversion == '%') {
      out += '%';
      continue;
    }
    // The arguments this conversion reads, in order; all must match or none is read.
    size_t reading = next;
    int width = c.width, precision = c.precision;
    bool ok = true;
    const auto takeInt = [&](int& field) {
      if (reading >= args.size() || !IsInteger(args[reading])) return false;
      const auto& a = args[reading++];
      const long long v = a.kind == FormatArg::kSigned
                              ? a.signedValue
                              : static_cast<long long>(
                                    std::min<unsigned long long>(a.unsignedValue, kMaxFieldWidth));
      field = static_cast<int>(std::clamp<long long>(v, -kMaxFieldWidth, kMaxFieldWidth));
      return true;
    };
    std::string flags = c.flags;
    if (width == -2) {
      ok = takeInt(width);
      if (ok && width < 0) {  // a negative width from an argument means left-justified
        flags += '-';
        width = -width;
      }
    }
    if (ok && precision == -2) {
      ok = takeInt(precision);
      if (ok && precision < 0) precision = -1;  // a negative precision is none
    }
    if (ok) ok = reading < args.size() && Accepts(c.conversion, args[reading]);
    if (!ok) {
      out.append(f.substr(percent, c.end - percent));
      continue;
    }
    out += FormatOne(c, flags, width, precision, args[reading]);
    next = reading + 1;
  }
  return SanitizeUtf8(out);
}

}  // namespace DuiLib
