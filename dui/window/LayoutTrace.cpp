#include "dui/window/LayoutTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dui/control/COptionUI.h"
#include "dui/core/CContainerUI.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {
namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Each key's rectangles, in the order the keys were first met.
struct Entries {
  std::vector<std::pair<std::string, std::string>> list;
  std::unordered_map<std::string, size_t> at;

  void Add(const std::string& key, const char* rect) {
    const auto [found, added] = at.try_emplace(key, list.size());
    if (added) {
      list.emplace_back(key, rect);
    } else {
      list[found->second].second += ", ";
      list[found->second].second += rect;
    }
  }
};

// Visits the visible controls below control in tree order; clip is what the
// ancestors leave of the window.
void Collect(CControlUI* control, const std::string& key, RECT clip, double scale,
             Entries& entries) {
  if (!control->IsVisible()) return;
  const RECT& pos = control->GetPos();
  clip = {std::max(clip.left, pos.left), std::max(clip.top, pos.top),
          std::min(clip.right, pos.right), std::min(clip.bottom, pos.bottom)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  if (!key.empty()) {
    auto* option = static_cast<COptionUI*>(control->GetInterface("Option"));
    char rect[96];
    std::snprintf(rect, sizeof rect, "[%ld, %ld, %ld, %ld, %d, %d]", std::lround(clip.left * scale),
                  std::lround(clip.top * scale), std::lround(clip.right * scale),
                  std::lround(clip.bottom * scale), control->IsEnabled() ? 1 : 0,
                  option != nullptr && option->IsSelected() ? 1 : 0);
    entries.Add(key, rect);
  }
  auto* container = static_cast<CContainerUI*>(control->GetInterface("Container"));
  if (container == nullptr) return;
  int index = 0;
  for (CControlUI* child : container->GetChildren()) {
    const std::string& own = child->GetName().str();
    Collect(child, !own.empty() ? own : key + "#" + std::to_string(index), clip, scale, entries);
    ++index;
  }
}

}  // namespace

const std::string& LayoutTrace::Folder() {
  static const std::string folder = [] {
    const char* value = std::getenv("TQ580_TRACE_LAYOUT");
    return std::string(value ? value : "");
  }();
  return folder;
}

LayoutTrace::~LayoutTrace() {
  if (!path_.empty()) std::remove(path_.c_str());
}

void LayoutTrace::AfterPaint(CPaintManagerUI& manager, const std::string& windowClass,
                             unsigned long long windowId, double scale) {
  if (Folder().empty() || manager.GetRoot() == nullptr) return;
  Entries entries;
  const SIZE client = manager.GetClientSize();
  Collect(manager.GetRoot(), std::string(), RECT{0, 0, client.cx, client.cy}, scale, entries);
  char head[96];
  std::snprintf(head, sizeof head, "{\"scale\": %.4f, \"size\": [%ld, %ld], \"controls\": {",
                scale, std::lround(client.cx * scale), std::lround(client.cy * scale));
  std::string text = head;
  for (size_t i = 0; i < entries.list.size(); ++i)
    text += (i ? ",\n  " : "\n  ") + JsonString(entries.list[i].first) + ": [" +
            entries.list[i].second + "]";
  text += "}}\n";
  if (text == last_) return;
  last_ = text;
  // Readers see the old file or the new one, never a part.
  char id[32];
  std::snprintf(id, sizeof id, ".%llx.json", windowId);
  path_ = Folder() + "/" + windowClass + id;
  {
    std::ofstream out(path_ + ".part", std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::rename((path_ + ".part").c_str(), path_.c_str());
}

}  // namespace DuiLib
