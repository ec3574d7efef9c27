#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/trace/DebugOutput.h"

namespace DuiLib {

// A UTF-8 text. Every way in validates: invalid bytes become U+FFFD, so the
// text is always well formed. Positions and lengths count code points, and no
// operation splits a character.
class CDuiString {
 public:
  CDuiString() = default;
  CDuiString(const char* text);  // NOLINT: implicit like the string it replaces
  // byteLength < 0: up to the terminating zero.
  CDuiString(const char* text, int byteLength);
  CDuiString(std::string_view text);    // NOLINT
  CDuiString(const std::string& text);  // NOLINT
  explicit CDuiString(char32_t codePoint);

  // Characters (code points), not bytes.
  int GetLength() const;
  int GetByteLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }

  const char* GetData() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }

  // The character at a position, or 0 outside the text.
  char32_t GetAt(int index) const;
  char32_t operator[](int index) const { return GetAt(index); }

  void Assign(std::string_view text);
  void Append(std::string_view text);
  void Append(const CDuiString& text) { text_ += text.text_; }
  void Append(const char* text) { Append(std::string_view(text ? text : "")); }
  CDuiString& operator=(const char* text);
  CDuiString& operator+=(const CDuiString& text);
  CDuiString& operator+=(const char* text);
  CDuiString& operator+=(char32_t codePoint);

  friend CDuiString operator+(const CDuiString& a, const CDuiString& b);
  friend CDuiString operator+(const CDuiString& a, const char* b);
  friend CDuiString operator+(const char* a, const CDuiString& b);

  friend bool operator==(const CDuiString& a, const CDuiString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CDuiString& a, const char* b) {
    return a.text_ == (b ? std::string_view(b) : std::string_view());
  }
  friend bool operator==(const CDuiString& a, const std::string& b) { return a.text_ == b; }
  friend auto operator<=>(const CDuiString& a, const CDuiString& b) { return a.text_ <=> b.text_; }

  // Byte order, which is code point order: <0, 0, >0.
  int Compare(std::string_view other) const;
  // ASCII letters compare without case; everything else exactly.
  int CompareNoCase(std::string_view other) const;
  // Unicode simple case folding, for names users type (profiles, macros).
  int CompareCaseFolded(std::string_view other) const;

  CDuiString Left(int count) const;
  CDuiString Mid(int start, int count = -1) const;
  CDuiString Right(int count) const;

  // Position of the first match at or after start, or -1.
  int Find(char32_t codePoint, int start = 0) const;
  int Find(std::string_view text, int start = 0) const;
  int ReverseFind(char32_t codePoint) const;

  // Replaces every occurrence; returns how many were replaced.
  int Replace(std::string_view from, std::string_view to);

  // Unicode simple case mappings.
  void MakeUpper();
  void MakeLower();

  // Trim white space (any Unicode space) or the given characters.
  void TrimLeft();
  void TrimRight();
  void Trim();
  void TrimLeft(char32_t codePoint);
  void TrimRight(char32_t codePoint);

  // printf-like, but checked: a conversion without an argument of a matching
  // kind is written literally and reads nothing. Integer conversions take
  // integers, floating ones floating values, %s any text, %c a character, %p a
  // pointer. %n is never honoured. Width and precision of texts count
  // characters. Returns the new length.
  template <typename... Args>
  int Format(const char* format, const Args&... args);
  template <typename... Args>
  int AppendFormat(const char* format, const Args&... args);

  // One argument of Format, captured by kind.
  struct FormatArg {
    enum Kind { kSigned, kUnsigned, kFloating, kText, kPointer } kind;
    long long signedValue = 0;
    unsigned long long unsignedValue = 0;
    int byteSize = 0;  // of the integer passed, for %x of negative values
    long double floatingValue = 0;
    std::string_view text;
    const void* pointer = nullptr;
  };
  static std::string FormatChecked(std::string_view format, const std::vector<FormatArg>& args);

 private:
  size_t ByteOffset(int index) const;  // of a code point index, clamped to the end

  template <typename T>
  static FormatArg MakeFormatArg(const T& value);

  std::string text_;
};

// Validated UTF-8: invalid sequences each become U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);
void AppendUtf8(std::string& out, char32_t codePoint);

template <typename T>
CDuiString::FormatArg CDuiString::MakeFormatArg(const T& value) {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  FormatArg arg{};
  if constexpr (std::is_same_v<U, bool>) {
    arg.kind = FormatArg::kSigned;
    arg.signedValue = value ? 1 : 0;
    arg.unsignedValue = value ? 1 : 0;
    arg.byteSize = 1;
  } else if constexpr (std::is_enum_v<U>) {
    return MakeFormatArg(static_cast<std::underlying_type_t<U>>(value));
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    arg.kind = FormatArg::kSigned;
    arg.signedValue = value;
    arg.unsignedValue = static_cast<unsigned long long>(value);
    arg.byteSize = sizeof(U);
  } else if constexpr (std::is_integral_v<U>) {
    arg.kind = FormatArg::kUnsigned;
    arg.unsignedValue = value;
    arg.signedValue = static_cast<long long>(value);
    arg.byteSize = sizeof(U);
  } else if constexpr (std::is_floating_point_v<U>) {
    arg.kind = FormatArg::kFloating;
    arg.floatingValue = value;
  } else if constexpr (std::is_same_v<U, CDuiString>) {
    arg.kind = FormatArg::kText;
    arg.text = value.view();
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    arg.kind = FormatArg::kText;
    if constexpr (std::is_pointer_v<U>) {
      arg.text = value ? std::string_view(value) : std::string_view("(null)");
    } else {
      arg.text = std::string_view(value);
    }
  } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
    arg.kind = FormatArg::kPointer;
    arg.pointer = static_cast<const void*>(value);
  } else {
    static_assert(sizeof(U) == 0, "Format: argument of a kind no conversion takes");
  }
  return arg;
}

template <typename... Args>
int CDuiString::Format(const char* format, const Args&... args) {
  const std::vector<FormatArg> captured = {MakeFormatArg(args)...};
  text_ = FormatChecked(format ? format : "", captured);
  return GetLength();
}

template <typename... Args>
int CDuiString::AppendFormat(const char* format, const Args&... args) {
  const std::vector<FormatArg> captured = {MakeFormatArg(args)...};
  text_ += FormatChecked(format ? format : "", captured);
  return GetLength();
}

}  // namespace DuiLib

// A trace record of a skin text. A template, so that std::string arguments keep
// going to the string_view overload without ambiguity.
template <typename T>
  requires std::same_as<T, DuiLib::CDuiString>
void DebugOutput(const T& text) {
  DebugOutput(text.view());
}

template <>
struct std::hash<DuiLib::CDuiString> {
  size_t operator()(const DuiLib::CDuiString& s) const noexcept {
    return std::hash<std::string_view>()(s.view());
  }
};
