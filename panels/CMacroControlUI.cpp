#include "panels/CMacroControlUI.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <optional>
#include <string>

#include "dui/control/CEditUI.h"
#include "dui/control/CListUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "panels/MacroActionRow.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/JsonReader.h"
#include "storage/ShellServices.h"
#include "storage/TextConversions.h"

using DuiLib::CDuiString;
using DuiLib::CListContainerElementUI;
using DuiLib::CListTextElementUI;
using DuiLib::CListUI;

namespace {

namespace skinnames = skin::MacroControl_xml;

constexpr int kNameRowHeight = 30;

void Trace(const std::string& text) { DebugOutput(std::string_view(text + "\n")); }

// The controls a selected macro enables and deleting the last one disables.
constexpr const char* kEditorControls[] = {
    skinnames::macro_action_layout, skinnames::mouse_move_layout, skinnames::macro_btn_export,
    skinnames::macro_btn_name_sub, skinnames::macro_btn_name_edit};

CDuiString RowText(CListUI& list, int index) {
  auto* row = dynamic_cast<CListTextElementUI*>(list.GetItemAt(index));
  return row ? row->GetText(0) : CDuiString();
}

// True when some row but skip carries name, compared by simple case folding.
bool NameTaken(CListUI& list, const CDuiString& name, int skip = -1) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (i != skip && RowText(list, i).CompareCaseFolded(name.view()) == 0) return true;
  return false;
}

// "macro_<n>" for the smallest n no row has.
CDuiString NextFreeMacroName(CListUI& list) {
  for (int n = 1;; ++n) {
    CDuiString name("macro_" + std::to_string(n));
    if (!NameTaken(list, name)) return name;
  }
}

CDuiString Numbered(const CDuiString& text, int n) {
  return text + CDuiString("_" + std::to_string(n));
}

}  // namespace

CMacroControlUI::~CMacroControlUI() = default;

void* CMacroControlUI::GetInterface(const CDuiString& name) {
  if (name == "MacroControl") return this;
  if (name == IMacroPanel::kInterfaceName) return static_cast<IMacroPanel*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

void CMacroControlUI::DoEvent(DuiLib::TEventUI& event) {
  if (event.Type == DuiLib::UIEVENT_TIMER && event.wParam == kScrollTimerId) {
    if (m_pManager != nullptr) m_pManager->KillTimer(this, kScrollTimerId);
    if (CListUI* list = ActionList()) list->EnsureVisible(list->GetCurSel());
  }
  CHorizontalLayoutUI::DoEvent(event);
}

CListUI* CMacroControlUI::NameList() {
  return dynamic_cast<CListUI*>(FindSubControl(skinnames::macro_name_list));
}

CListUI* CMacroControlUI::ActionList() {
  return dynamic_cast<CListUI*>(FindSubControl(skinnames::macro_action_list));
}

DuiLib::CEditUI* CMacroControlUI::NameEdit() {
  return dynamic_cast<DuiLib::CEditUI*>(FindSubControl(skinnames::macro_edit_macroname));
}

std::vector<MacroIndexEntry> CMacroControlUI::Rows() {
  std::vector<MacroIndexEntry> rows;
  CListUI* list = NameList();
  if (list == nullptr) return rows;
  rows.reserve(static_cast<size_t>(list->GetCount()));
  for (int i = 0; i < list->GetCount(); ++i) {
    CControlUI* row = list->GetItemAt(i);
    rows.push_back({RowText(*list, i), row ? row->GetUserData() : CDuiString()});
  }
  return rows;
}

CDuiString CMacroControlUI::SelectedGuid() {
  CListUI* list = NameList();
  CControlUI* row = list ? list->GetItemAt(list->GetCurSel()) : nullptr;
  return row ? row->GetUserData() : CDuiString();
}

void CMacroControlUI::EnableEditor(bool enabled) {
  for (const char* name : kEditorControls)
    if (CControlUI* control = FindSubControl(name)) control->SetEnabled(enabled);
}

void CMacroControlUI::ShowMessage(const char* textId) {
  const int dpi = m_pManager && m_pManager->GetDPIObj()->GetScale() == 150 ? 144 : 96;
  ShowShellMessageBox(nullptr, nullptr, textId, dpi, true, 0);
}

void CMacroControlUI::SetDataFolder(CDuiString folder) { m_DataFolder = std::move(folder); }

void CMacroControlUI::LoadMacroList() {
  if (m_DataFolder.IsEmpty()) return;
  CListUI* list = NameList();
  if (list == nullptr) return;
  for (const MacroIndexEntry& entry : ReadMacroIndex(m_DataFolder)) {
    auto* row = new CListTextElementUI;
    row->SetFixedHeight(kNameRowHeight);
    list->Add(row);
    row->SetText(0, entry.name);
    m_MacroNames.push_back(entry.name);
    row->SetUserData(entry.guid);
  }
}

int CMacroControlUI::GetSelectedMacroIndex() {
  CListUI* list = NameList();
  return list && list->GetCount() > 0 ? list->GetCurSel() : -1;
}

void CMacroControlUI::SelectMacro() {
  CListUI* list = NameList();
  CListUI* actions = ActionList();
  DuiLib::CEditUI* nameEdit = NameEdit();
  if (list == nullptr) return;
  const int selected = list->GetCurSel();
  if (selected < 0) {
    if (nameEdit) nameEdit->SetText(" ");
    if (actions) actions->RemoveAll();
    return;
  }
  const CDuiString guid = SelectedGuid();
  if (guid.IsEmpty()) return;
  const std::optional<CDuiString> path = MacroFilePath(m_DataFolder, guid.view());
  if (path) {
    EnableEditor(true);
    LoadMacroFile(*path);
  } else if (actions) {
    actions->RemoveAll();  // a Guid that is no file name has no actions
  }
  if (nameEdit) nameEdit->SetText(RowText(*list, selected));
}

bool CMacroControlUI::LoadMacroFile(CDuiString path) {
  CListUI* actions = ActionList();
  if (actions == nullptr) return true;
  actions->RemoveAll();
  for (const Json::Value& event : ReadMacroEvents(path)) {
    CListContainerElementUI* row = InsertActionRow(*actions, -1, m_pManager);
    FillActionRow(*row, event, ActionText(event));
  }
  return true;
}

void CMacroControlUI::SaveMacroFile(CDuiString path) {
  CListUI* list = NameList();
  CListUI* actions = ActionList();
  if (list == nullptr || actions == nullptr || list->GetCurSel() < 0) return;
  const CDuiString guid = SelectedGuid();
  if (guid.IsEmpty()) return;
  const CDuiString name = RowText(*list, list->GetCurSel());

  std::vector<Json::Value> events;
  events.reserve(static_cast<size_t>(actions->GetCount()));
  for (int i = 0; i < actions->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementUI*>(actions->GetItemAt(i));
    if (row == nullptr) continue;
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(row->GetItemAt(2));
    CDuiString delay = edit ? edit->GetText() : CDuiString();
    if (delay.IsEmpty()) {
      delay = "0";
      if (edit) edit->SetText(delay);
    }
    const std::string delayText = std::to_string(ReadMacroDelayText(delay.view()));
    std::optional<Json::Value> action;
    if (!row->GetUserData().IsEmpty()) action = ParseJsonText(row->GetUserData().view());
    if (!action || !action->isObject()) {
      Trace(path.str() + ": action row " + std::to_string(i) +
            " holds no action: left out of the file");
      continue;
    }
    (*action)["Delay"] = delayText;
    row->SetUserData(ActionText(*action));
    events.push_back(std::move(*action));
  }
  WriteMacroFile(path, name, guid, events);
  if (actions->GetCount() >= kMacroActionWarning) ShowMessage("message_text_17");
}

void CMacroControlUI::SaveSelectedMacro() {
  const CDuiString guid = SelectedGuid();
  if (guid.IsEmpty()) return;
  if (const std::optional<CDuiString> path = MacroFilePath(m_DataFolder, guid.view()))
    SaveMacroFile(*path);
}

CDuiString CMacroControlUI::AppendMacro(const CDuiString& name) {
  CListUI* list = NameList();
  if (list == nullptr) return CDuiString();
  const std::vector<MacroIndexEntry> rows = Rows();
  const std::string guid = NewMacroGuid(m_DataFolder, rows);
  if (guid.empty()) {
    ShowMessage("message_text_macro_not_created");
    return CDuiString();
  }
  auto* row = new CListTextElementUI;
  row->SetFixedHeight(kNameRowHeight);
  list->Add(row);
  row->SetText(0, name);
  row->SetUserData(CDuiString(guid));
  const bool written = EditMacroIndex(m_DataFolder, rows, [&](Json::Value& macroInfo) {
    Json::Value entry(Json::objectValue);
    entry["MacroName"] = name.str();
    entry["Guid"] = guid;
    macroInfo.append(entry);
  });
  if (!written) {
    list->Remove(row);
    return CDuiString();
  }
  return name;
}

CDuiString CMacroControlUI::NewMacro() {
  CListUI* list = NameList();
  if (list == nullptr) return CDuiString();
  if (list->GetCount() >= kMaxMacros) {
    ShowMessage("message_text_30");
    return CDuiString();
  }
  if (auto* extended = dynamic_cast<DuiLib::CListExUI*>(list)) extended->InitListCtrl();
  const CDuiString name = NextFreeMacroName(*list);
  if (AppendMacro(name).IsEmpty()) return CDuiString();
  list->SelectItem(list->GetCount() - 1, false);
  return name;
}

CDuiString CMacroControlUI::RenameMacro(int& index) {
  index = -1;
  CListUI* list = NameList();
  if (list == nullptr || list->GetCurSel() < 0) return CDuiString();
  const int selected = list->GetCurSel();
  DuiLib::CEditUI* nameEdit = NameEdit();
  const CDuiString name = nameEdit ? nameEdit->GetText() : CDuiString();
  if (IsBlank(name)) return CDuiString("IsEmpty");
  index = selected;
  if (NameTaken(*list, name, selected)) return CDuiString();

  const std::vector<MacroIndexEntry> rows = Rows();
  if (auto* row = dynamic_cast<CListTextElementUI*>(list->GetItemAt(selected)))
    row->SetText(0, name);
  EditMacroIndex(m_DataFolder, rows, [&](Json::Value& macroInfo) {
    macroInfo[static_cast<Json::ArrayIndex>(selected)]["MacroName"] = name.str();
  });
  nameEdit->SetText(name);
  return name;
}

int CMacroControlUI::DeleteMacro() {
  CListUI* list = NameList();
  if (list == nullptr || list->GetCount() == 0 || list->GetCurSel() < 0) return -1;
  const int selected = list->GetCurSel();
  // The index goes first: until it is written, the macro, its file and every
  // key's macro number stay as they are.
  if (!EditMacroIndex(m_DataFolder, Rows(), [&](Json::Value& macroInfo) {
        Json::Value removed;
        macroInfo.removeIndex(static_cast<Json::ArrayIndex>(selected), &removed);
      })) {
    return -1;
  }
  if (const std::optional<CDuiString> path = MacroFilePath(m_DataFolder, SelectedGuid().view())) {
    if (::remove(path->GetData()) != 0 && errno != ENOENT)
      Trace(path->str() + ": deleting the macro file failed: " + strerror(errno));
  }
  list->RemoveAt(selected);
  if (CListUI* actions = ActionList()) actions->RemoveAll();
  list->SelectItem(0, false);
  DuiLib::CEditUI* nameEdit = NameEdit();
  if (nameEdit) nameEdit->SetText(RowText(*list, 0));
  if (list->GetCount() == 0) {
    EnableEditor(false);
    if (nameEdit) nameEdit->SetText("");
  }
  return selected;
}

void CMacroControlUI::MoveAction(int from, int to, bool clearSelectionFirst) {
  CListUI* actions = ActionList();
  if (actions == nullptr) return;
  const CDuiString text = actions->GetItemAt(from)->GetUserData();
  if (clearSelectionFirst) actions->SelectItem(-1, false, false);
  actions->RemoveAt(from);
  const std::optional<Json::Value> action = ParseJsonText(text.view());
  CListContainerElementUI* row = InsertActionRow(*actions, to, m_pManager);
  actions->SelectItem(to, false);
  FillActionRow(*row, action ? *action : Json::Value(), text);
}

void CMacroControlUI::MoveActionToTop() {
  CListUI* actions = ActionList();
  if (actions == nullptr) return;
  const int s = actions->GetCurSel();
  if (s <= 0) return;
  MoveAction(s, 0, true);
  actions->HomeUp();
}

void CMacroControlUI::MoveActionUp() {
  CListUI* actions = ActionList();
  if (actions == nullptr) return;
  const int s = actions->GetCurSel();
  const int n = actions->GetCount();
  if (s <= 0) return;
  MoveAction(s, s - 1, true);
  if (s + 5 >= n) {
    actions->EndDown();
  } else {
    actions->EnsureVisible(s + 5);
  }
}

void CMacroControlUI::MoveActionDown() {
  CListUI* actions = ActionList();
  if (actions == nullptr) return;
  const int s = actions->GetCurSel();
  const int n = actions->GetCount();
  if (s < 0 || s >= n - 1) return;
  MoveAction(s, s + 1, false);
  if (s + 7 >= n) {
    actions->EndDown();
  } else {
    actions->EnsureVisible(s + 7);
  }
}

void CMacroControlUI::MoveActionToBottom() {
  CListUI* actions = ActionList();
  if (actions == nullptr) return;
  const int s = actions->GetCurSel();
  const int n = actions->GetCount();
  if (s < 0 || s >= n - 1) return;
  MoveAction(s, n - 1, false);
  actions->EndDown();
}

void CMacroControlUI::DeleteAction() {
  CListUI* actions = ActionList();
  if (actions == nullptr || actions->GetCurSel() < 0) return;
  actions->RemoveAt(actions->GetCurSel());
}

void CMacroControlUI::DeleteAllActions() {
  CListUI* actions = ActionList();
  if (actions == nullptr) return;
  actions->RemoveAll();
  actions->SelectItem(-1, false);
}

void CMacroControlUI::ExportMacroFile(CDuiString path) {
  if (path.IsEmpty()) return;
  if (GetSelectedMacroIndex() < 0) return;
  if (const std::optional<CDuiString> source = MacroFilePath(m_DataFolder, SelectedGuid().view()))
    CopyMacroFile(*source, path);
}

CDuiString CMacroControlUI::ImportMacroFile(CDuiString path) {
  if (path.IsEmpty()) return CDuiString();
  CListUI* list = NameList();
  if (list == nullptr) return CDuiString();
  if (list->GetCount() >= kMaxMacros) {
    ShowMessage("message_text_30");
    return CDuiString();
  }
  m_ImportPath = std::move(path);
  const CDuiString name = AddImportedMacro();
  if (name.IsEmpty()) return name;
  if (const std::optional<CDuiString> target = MacroFilePath(m_DataFolder, SelectedGuid().view()))
    CopyMacroFile(m_ImportPath, *target);
  SelectMacro();
  return name;
}

CDuiString CMacroControlUI::AddImportedMacro() {
  CListUI* list = NameList();
  if (list == nullptr) return CDuiString();
  if (auto* extended = dynamic_cast<DuiLib::CListExUI*>(list)) extended->InitListCtrl();
  CDuiString name = Utf8ToDuiString(JsonFileHelper::GetFileTitle(m_ImportPath).str());
  // A file called ".mac" has no title to show: it is named as a new macro is.
  if (IsBlank(name)) name = NextFreeMacroName(*list);
  for (int n = 1; NameTaken(*list, name); ++n) name = Numbered(name, n);
  if (AppendMacro(name).IsEmpty()) return CDuiString();
  list->SelectItem(list->GetCount() - 1, false);
  return name;
}
