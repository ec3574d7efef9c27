#include "device/tables/DevicePath.h"

#include <cstddef>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

size_t FindNoCase(std::string_view text, std::string_view marker) {
  if (marker.size() > text.size()) return std::string_view::npos;
  for (size_t at = 0; at + marker.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < marker.size() && LowerAscii(text[at + i]) == marker[i]) ++i;
    if (i == marker.size()) return at;
  }
  return std::string_view::npos;
}

// Digits past eight wrap like a 32-bit read; only the low 16 bits are kept anyway.
uint16_t NumberAfter(std::string_view path, std::string_view marker) {
  size_t at = FindNoCase(path, marker);
  if (at == std::string_view::npos) return 0;
  uint32_t value = 0;
  for (size_t i = at + marker.size(); i < path.size(); ++i) {
    int digit = HexDigit(path[i]);
    if (digit < 0) break;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return static_cast<uint16_t>(value & 0xFFFF);
}

}  // namespace

uint16_t ParseVidFromPath(std::string_view path) { return NumberAfter(path, "vid_"); }
uint16_t ParsePidFromPath(std::string_view path) { return NumberAfter(path, "pid_"); }
uint16_t ParseInterfaceFromPath(std::string_view path) { return NumberAfter(path, "&mi_"); }
uint16_t ParseCollectionFromPath(std::string_view path) { return NumberAfter(path, "&col"); }
