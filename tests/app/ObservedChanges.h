#pragma once

// What a test could tell apart before and after an action, by name (a
// simulator's requests, a control's text and state, a file), what changed
// between two such views, and texts that show it.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dui/control/CColorPaletteUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CProgressUI.h"
#include "dui/core/CContainerUI.h"

namespace apptest {

using Observed = std::map<std::string, std::string>;
// Each changed entry's value before and after.
using Changes = std::map<std::string, std::pair<std::string, std::string>>;

inline Changes Between(const Observed& before, const Observed& after) {
  Changes changes;
  for (const auto& [name, value] : after) {
    const auto was = before.find(name);
    const std::string old = was == before.end() ? "(none)" : was->second;
    if (old != value) changes[name] = {old, value};
  }
  for (const auto& [name, value] : before)
    if (!after.contains(name)) changes[name] = {value, "(none)"};
  return changes;
}

inline std::string Describe(const Changes& changes) {
  std::string text;
  for (const auto& [name, values] : changes)
    text += name + ": [" + values.first + "] -> [" + values.second + "]\n";
  return text;
}

// The entries where two sets of changes differ, each as both show it.
inline std::string Mismatch(const Changes& first, const char* firstName, const Changes& second,
                            const char* secondName) {
  const auto show = [](const Changes& changes, const std::string& name) {
    const auto found = changes.find(name);
    return found == changes.end() ? std::string("unchanged")
                                  : "[" + found->second.first + "] -> [" + found->second.second + "]";
  };
  std::set<std::string> names;
  for (const auto& entry : first) names.insert(entry.first);
  for (const auto& entry : second) names.insert(entry.first);
  std::string text;
  for (const std::string& name : names)
    if (show(first, name) != show(second, name))
      text += name + "\n  " + firstName + ": " + show(first, name) + "\n  " + secondName + ": " +
              show(second, name) + "\n";
  return text;
}

// Every control below `control`, by its place in the tree and name: text,
// shown, enabled, and what its kind holds (selection, value, item, colour).
inline void ObserveControls(DuiLib::CControlUI* control, const std::string& place,
                            Observed& seen) {
  using namespace DuiLib;
  std::string state = control->GetText().str() + (control->IsVisible() ? " shown" : " hidden") +
                      (control->IsEnabled() ? "" : " disabled");
  if (auto* option = static_cast<COptionUI*>(control->GetInterface("Option")))
    state += option->IsSelected() ? " selected" : "";
  if (auto* progress = static_cast<CProgressUI*>(control->GetInterface("Progress")))
    state += " value " + std::to_string(progress->GetValue());
  if (auto* combo = static_cast<CComboUI*>(control->GetInterface("Combo")))
    state += " item " + std::to_string(combo->GetCurSel());
  if (auto* list = static_cast<CListUI*>(control->GetInterface("List")))
    state += " item " + std::to_string(list->GetCurSel());
  if (auto* palette = static_cast<CColorPaletteUI*>(control->GetInterface("ColorPalette")))
    state += " colour " + std::to_string(palette->GetSelectColor());
  seen["control " + place + " " + control->GetName().str()] = state;
  auto* container = static_cast<IContainerUI*>(control->GetInterface("IContainer"));
  if (container == nullptr) return;
  for (int i = 0; i < container->GetCount(); ++i)
    ObserveControls(container->GetItemAt(i), place + "." + std::to_string(i), seen);
}

}  // namespace apptest
