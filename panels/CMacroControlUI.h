#pragma once

#include <cstdint>
#include <vector>

#include "device/IMacroPanel.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/MacroFiles.h"

namespace DuiLib {
class CEditUI;
class CListUI;
class CListContainerElementUI;
}  // namespace DuiLib

// The macro editor of the keyboard and mouse pages: the device kind's macros
// in "macro_name_list" (row i is index entry i, user data its Guid), the
// selected macro's actions in "macro_action_list", kept in step with the
// index and the macro files of the data folder. Controls are looked up by
// name under the panel each time; a missing one makes the operation do
// nothing. UI thread only.
class CMacroControlUI : public DuiLib::CHorizontalLayoutUI, public IMacroPanel {
 public:
  static constexpr UINT kScrollTimerId = 4101;

  CMacroControlUI() = default;
  ~CMacroControlUI() override;

  LPCTSTR GetClass() const override { return "MacroControlUI"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;
  void DoEvent(DuiLib::TEventUI& event) override;

  // Page build.
  void SetDataFolder(DuiLib::CDuiString folder) override;
  void LoadMacroList() override;
  std::vector<DuiLib::CDuiString> GetMacroNames() override { return m_MacroNames; }

  // The macro list.
  void SelectMacro();
  void ReloadMacro() { SelectMacro(); }
  int GetSelectedMacroIndex();
  // The new macro's name; empty when refused (50 macros, index not written).
  DuiLib::CDuiString NewMacro();
  // The new name, "" (taken, index = the row) or "IsEmpty" (blank, index -1);
  // "" with index -1 when no macro is selected.
  DuiLib::CDuiString RenameMacro(int& index);
  // The removed row's index, or -1.
  int DeleteMacro();
  void SaveMacro() { SaveSelectedMacro(); }
  void SaveSelectedMacro();

  // The macro file of the selected macro.
  void SaveMacroFile(DuiLib::CDuiString path);
  bool LoadMacroFile(DuiLib::CDuiString path);

  // Action list edits.
  void MoveActionToTop();
  void MoveActionUp();
  void MoveActionDown();
  void MoveActionToBottom();
  void DeleteAction();
  void DeleteAllActions();

  // Import and export.
  void ExportMacroFile(DuiLib::CDuiString path);
  DuiLib::CDuiString ImportMacroFile(DuiLib::CDuiString path);
  DuiLib::CDuiString AddImportedMacro();

  const DuiLib::CDuiString& GetDataFolder() const { return m_DataFolder; }

 private:
  DuiLib::CListUI* NameList();
  DuiLib::CListUI* ActionList();
  DuiLib::CEditUI* NameEdit();
  // Every row of the macro list as an index entry.
  std::vector<MacroIndexEntry> Rows();
  // The Guid of the selected row, or empty.
  DuiLib::CDuiString SelectedGuid();
  // A new row for name with a fresh Guid, its index entry appended; the name,
  // or empty (row removed) when the index could not be written.
  DuiLib::CDuiString AppendMacro(const DuiLib::CDuiString& name);
  void EnableEditor(bool enabled);
  // Rebuilds row from at to index to (same JSON text), selected.
  void MoveAction(int from, int to, bool clearSelectionFirst);
  void ShowMessage(const char* textId);

  int m_MacroRedioTime = 3;
  int m_EventRecorded = 1;
  int m_FixedDelay = 50;
  uint32_t m_LastEventTick = 0;
  DuiLib::CDuiString m_DataFolder;
  JsonFileHelper m_JsonHelper;
  std::vector<DuiLib::CDuiString> m_MacroNames;
  DuiLib::CDuiString m_ImportPath;
};
