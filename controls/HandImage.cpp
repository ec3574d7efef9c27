#include "controls/HandImage.h"

#include <string>
#include <string_view>

#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

void TraceBadValue(std::string_view key, std::string_view value) {
  DebugOutput("skin: bad value in image text: " + std::string(key) + "='" + std::string(value) +
              "'\n");
}

bool ParseMask(std::string_view value, DWORD& mask) {
  if (!value.empty() && value[0] == '#') value.remove_prefix(1);
  if (value.empty() || value.size() > 8) return false;
  DWORD result = 0;
  for (const char c : value) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    result = (result << 4) | static_cast<DWORD>(digit);
  }
  mask = result;
  return true;
}

}  // namespace

HandImageText ParseHandImageText(const CDuiString& text) {
  HandImageText out;
  std::string_view s = text.view();
  if (s.find('=') == std::string_view::npos) {
    out.file = text;
    return out;
  }
  while (!s.empty()) {
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t' || s[0] == ',')) s.remove_prefix(1);
    const size_t eq = s.find('=');
    if (s.empty() || eq == std::string_view::npos) break;
    const std::string_view key = s.substr(0, eq);
    s.remove_prefix(eq + 1);
    if (s.empty() || s[0] != '\'') {
      TraceBadValue(key, s);
      break;
    }
    s.remove_prefix(1);
    const size_t close = s.find('\'');
    if (close == std::string_view::npos) {
      TraceBadValue(key, s);
      break;
    }
    const std::string value(s.substr(0, close));
    s.remove_prefix(close + 1);

    const auto is = [&key](const char* name) {
      return EqualsNoCase(std::string(key).c_str(), name);
    };
    const char* v = value.c_str();
    bool ok = true;
    int number = 0;
    if (is("file") || is("res")) {
      out.file = value;
    } else if (is("restype")) {
      out.resType = value;
    } else if (is("dest")) {
      ok = ParseUIRect(v, out.dest);
    } else if (is("source")) {
      ok = ParseUIRect(v, out.source);
    } else if (is("corner")) {
      ok = ParseUIRect(v, out.corner);
    } else if (is("mask")) {
      ok = ParseMask(value, out.mask);
    } else if (is("fade")) {
      ok = ParseUIInt(v, number) && number >= 0 && number <= 255;
      if (ok) out.fade = number;
    } else if (is("hole")) {
      out.hole = ParseUIBool(v);
    } else if (is("xtiled")) {
      out.xtiled = ParseUIBool(v);
    } else if (is("ytiled")) {
      out.ytiled = ParseUIBool(v);
    } else if (is("hsl")) {
      out.hsl = ParseUIBool(v);
    }
    if (!ok) TraceBadValue(key, value);
  }
  return out;
}

bool IsRelativeImageName(const CDuiString& name) {
  return !name.IsEmpty() && name.view()[0] != '/';
}

}  // namespace DuiLib

namespace DuiLib {

std::optional<SIZE> PictureSize(const CDuiString&) { return std::nullopt; }

bool DrawHandImage(HDC, CControlUI*, const CDuiString&, const CDuiString*) { return false; }

}  // namespace DuiLib
