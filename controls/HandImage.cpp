#include "controls/HandImage.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dui/core/CPaintManagerUI.h"
#include "dui/render/CRenderEngine.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

void TraceBadValue(std::string_view key, std::string_view value) {
  DebugOutput("skin: bad value in image text: " + std::string(key) + "='" + std::string(value) +
              "'\n");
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
      ok = ParseUIHex(value, out.mask);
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
namespace {

TDrawInfo ToDrawInfo(const HandImageText& text) {
  TDrawInfo info;
  info.sImageName = text.file;
  info.sResType = text.resType;
  info.rcDest = text.dest;
  info.rcSource = text.source;
  info.rcCorner = text.corner;
  info.dwMask = text.mask;
  info.uFade = static_cast<BYTE>(text.fade);
  info.bHole = text.hole;
  info.bTiledX = text.xtiled;
  info.bTiledY = text.ytiled;
  info.bHSL = text.hsl;
  return info;
}

// Pictures are painted every frame: a skin file found once is not looked for
// again (a missing one is, it may come), and an image text is parsed once.
constexpr size_t kPaintCacheMaxEntries = 256;

bool IsSkinFile(const CDuiString& name) {
  thread_local std::unordered_set<std::string> found;
  std::string path = CPaintManagerUI::GetResourcePath().str() + name.str();
  std::replace(path.begin(), path.end(), '\\', '/');
  if (found.count(path)) return true;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  if (found.size() >= kPaintCacheMaxEntries) found.clear();
  found.insert(std::move(path));
  return true;
}

const TDrawInfo& ParsedHandImage(const CDuiString& image) {
  thread_local std::unordered_map<std::string, TDrawInfo> parsed;
  if (const auto it = parsed.find(image.str()); it != parsed.end()) return it->second;
  if (parsed.size() >= kPaintCacheMaxEntries) parsed.clear();
  return parsed.emplace(image.str(), ToDrawInfo(ParseHandImageText(image))).first->second;
}

}  // namespace

std::optional<SIZE> PictureSize(const CDuiString& file) {
  if (file.IsEmpty()) return std::nullopt;
  const TImageInfo* image = CRenderEngine::GetImageEx(file.GetData());
  if (!image) return std::nullopt;
  return SIZE{image->nX, image->nY};
}

bool DrawHandImage(HDC hDC, CControlUI* control, const CDuiString& image,
                   const CDuiString* pathOverride) {
  if (!hDC || !control || image.IsEmpty()) return false;
  CPaintManagerUI* manager = control->GetManager();
  TDrawInfo parsed;
  const TDrawInfo* info = manager ? manager->GetDrawInfo(image.GetData()) : nullptr;
  if (!info) {
    parsed.Parse(image);
    info = &parsed;
  }
  const RECT& rc = control->GetPos();
  if (IsRelativeImageName(info->sImageName) && IsSkinFile(info->sImageName))
    return CRenderEngine::DrawImage(hDC, rc, hDC->rcPaint, *info);
  if (!pathOverride) return CRenderEngine::DrawImage(hDC, rc, hDC->rcPaint, ParsedHandImage(image));
  TDrawInfo own = *info;
  own.sImageName = *pathOverride;
  return CRenderEngine::DrawImage(hDC, rc, hDC->rcPaint, own);
}

}  // namespace DuiLib
