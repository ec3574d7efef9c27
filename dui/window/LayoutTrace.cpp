#include "dui/window/LayoutTrace.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CContainerUI.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/json/JsonStyledWriter.h"

namespace DuiLib {
namespace {

// What a control shows on hover or while empty: its tooltip (a language id
// as its text), the title and text a page set, an edit's hint; one per line.
std::string HintOf(CControlUI* control) {
  std::string hint;
  auto add = [&hint](const CDuiString& part) {
    if (part.IsEmpty()) return;
    if (!hint.empty()) hint += "\n";
    hint += part.str();
  };
  if (!control->GetToolTip().IsEmpty())
    add(CResourceManager::GetInstance()->GetText(control->GetToolTip()));
  add(control->GetUserToolTitle());
  add(control->GetUserToolText());
  if (auto* edit = static_cast<CEditUI*>(control->GetInterface("Edit"))) add(edit->GetTipValue());
  return hint;
}

// Visits the visible controls below control in tree order, appending each
// one's rectangle to its key's list; clip is what the ancestors leave of the
// window.
void Collect(CControlUI* control, const std::string& key, RECT clip, double scale,
             Json::Value& controls, Json::Value& texts) {
  if (!control->IsVisible()) return;
  const RECT& pos = control->GetPos();
  clip = {std::max(clip.left, pos.left), std::max(clip.top, pos.top),
          std::min(clip.right, pos.right), std::min(clip.bottom, pos.bottom)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  if (!key.empty()) {
    auto* option = static_cast<COptionUI*>(control->GetInterface("Option"));
    Json::Value rect(Json::arrayValue);
    for (const long edge : {clip.left, clip.top, clip.right, clip.bottom})
      rect.append(static_cast<Json::Int64>(std::lround(edge * scale)));
    rect.append(control->IsEnabled() ? 1 : 0);
    rect.append(option != nullptr && option->IsSelected() ? 1 : 0);
    controls[key].append(std::move(rect));
    const std::string text = control->GetText().str();
    std::string hint = HintOf(control);
    if (!text.empty() || !hint.empty()) {
      Json::Value shown(Json::arrayValue);
      shown.append(text);
      shown.append(std::move(hint));
      texts[key].append(std::move(shown));
    }
  }
  // A combo's items show in its drop-down window, which writes its own file.
  auto* container = static_cast<CContainerUI*>(control->GetInterface("Container"));
  if (container == nullptr || control->GetInterface("Combo") != nullptr) return;
  int index = 0;
  for (CControlUI* child : container->GetChildren()) {
    const std::string& own = child->GetName().str();
    Collect(child, !own.empty() ? own : key + "#" + std::to_string(index), clip, scale, controls,
            texts);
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
  const SIZE client = manager.GetClientSize();
  Json::Value layout(Json::objectValue);
  layout["scale"] = scale;
  layout["size"].append(static_cast<Json::Int64>(std::lround(client.cx * scale)));
  layout["size"].append(static_cast<Json::Int64>(std::lround(client.cy * scale)));
  Json::Value& controls = layout["controls"] = Json::Value(Json::objectValue);
  Json::Value& texts = layout["texts"] = Json::Value(Json::objectValue);
  Collect(manager.GetRoot(), std::string(), RECT{0, 0, client.cx, client.cy}, scale, controls,
          texts);
  const std::string text = WriteStyledJson(layout);
  if (text == last_) return;
  // Readers see the old file or the new one, never a part. Not flushed to
  // disk: the trace is for watching a run, and paints must not wait on it.
  char id[32];
  std::snprintf(id, sizeof id, ".%llx.json", windowId);
  path_ = Folder() + "/" + windowClass + id;
  const std::string part = path_ + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::remove(part.c_str());
      return;
    }
  }
  if (std::rename(part.c_str(), path_.c_str()) == 0) last_ = text;
}

}  // namespace DuiLib
