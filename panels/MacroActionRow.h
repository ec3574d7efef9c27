#pragma once

#include <json/value.h>

#include <string>

#include "dui/CDuiString.h"

namespace DuiLib {
class CListUI;
class CListContainerElementUI;
class CPaintManagerUI;
}  // namespace DuiLib

// One row of the macro editor's action list: key label, action label and the
// "macro_delay" edit, with the action's JSON text as user data. The file
// reader, the row moves and the recorders all build and fill rows here.

inline constexpr char kMacroActionRowName[] = "macro_action";
inline constexpr char kMacroDelayEditName[] = "macro_delay";

// What a row shows for an action: label styles (empty: none) and texts (the
// key text is a language id; the action text a move's distance).
struct MacroRowLabels {
  const char* keyStyle = "";
  const char* keyText = "";
  const char* actionStyle = "";
  std::string actionText;
};
MacroRowLabels LabelsOf(int type, int button, bool down);

// A new empty row with its three children, inserted at index (the end when
// index is outside the list), attached to manager.
DuiLib::CListContainerElementUI* InsertActionRow(DuiLib::CListUI& list, int index,
                                                 DuiLib::CPaintManagerUI* manager);

// Labels and delay of the row from the action ("Button", "Type", "Action",
// "Delay" read as the files are); the row's user data becomes userData.
void FillActionRow(DuiLib::CListContainerElementUI& row, const Json::Value& action,
                   const DuiLib::CDuiString& userData);

// The action as a row's user data: its styled JSON text.
DuiLib::CDuiString ActionText(const Json::Value& action);
