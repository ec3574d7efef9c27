#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "device/IMacroPanel.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "platform/input/HookRecords.h"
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
  // The removed row's index, or -1 (nothing selected, or the index could
  // not be written: then nothing changed).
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

  // Recording: the mode (1 measured waits, 2 fixed wait, 3 none) and the
  // tick base; the editor stays locked until StopRecording. The hook mode
  // is the main window's business.
  void StartRecording(int timeMode, int hookMode);
  void StopRecording();
  // After a recording ended because the user clicked control (a page tab, a
  // profile button, the profile list): the actions of that click, and of the
  // drop-down it opened, are dropped. Typed keys are never dropped.
  void DropLeavingClick(DuiLib::CControlUI* control);
  // One hook event each: appended, inserted before or after the selected
  // action, or put into the selected action. Events the tables lack, key
  // repeats, repeated mouse messages and a left click on the stop button are
  // dropped; a list of 250 actions takes no more.
  void RecordKeyEvent(WPARAM message, KBDLLHOOKSTRUCT record);
  void RecordKeyEventBefore(WPARAM message, KBDLLHOOKSTRUCT record);
  void RecordKeyEventAfter(WPARAM message, KBDLLHOOKSTRUCT record);
  void RecordKeyEventReplace(WPARAM message, KBDLLHOOKSTRUCT record);
  void RecordMouseEvent(WPARAM message, MOUSEHOOKSTRUCTEX record);
  void RecordMouseEventBefore(WPARAM message, MOUSEHOOKSTRUCTEX record);
  void RecordMouseEventAfter(WPARAM message, MOUSEHOOKSTRUCTEX record);
  void RecordMouseEventReplace(WPARAM message, MOUSEHOOKSTRUCTEX record);

  // Hand-inserted mouse actions after the selected one (a button message, or
  // WM_MOUSEMOVE with variant 0 left, 1 right, 2 up, 3 down; X buttons:
  // variant 0 forward, 1 back), with the fixed delay.
  void InsertMouseAction(UINT message, int variant);
  void InsertLeftDown();
  void InsertLeftUp();
  void InsertRightDown();
  void InsertRightUp();
  void InsertMiddleDown();
  void InsertMiddleUp();
  void InsertForwardDown();
  void InsertForwardUp();
  void InsertBackDown();
  void InsertBackUp();
  void InsertMouseMoveX(bool left);
  void InsertMouseMoveY(bool up);

  // False locks the editor for a recording, true unlocks it.
  void SetRecordingUi(bool enabled);
  bool IsFixedDelayChecked();
  // The fixed-delay edit into m_FixedDelay, kept within 10..65535.
  void ReadFixedDelay();
  int GetFixedDelay() const { return m_FixedDelay; }
  // The eight handlers' repeat guards live as long as the process and are
  // shared by every panel; tests start from zero with this.
  static void ResetRepeatGuardsForTests();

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
  // Recording: where an event's action goes, and the shared steps.
  enum class Placement { Append, Before, After, Replace };
  struct RecordedAction;
  void RecordKey(Placement placement, WPARAM message, const KBDLLHOOKSTRUCT& record);
  void RecordMouse(Placement placement, WPARAM message, const MOUSEHOOKSTRUCTEX& record);
  void AddRecordedRow(Placement placement, const RecordedAction& action);
  void ReplaceSelectedRow(int selected, Json::Value action, const RecordedAction& recorded);
  // The selected row's index and action; nothing when none is selected or
  // its text is no action.
  std::optional<std::pair<int, Json::Value>> SelectedAction();
  // The recorded delay by the mode; the measured one moves the tick base.
  uint32_t NextRecordedDelay();
  // Whether the screen point lies on the stop button.
  bool IsOnStopButton(int x, int y);
  // Whether the screen point lies on control.
  bool IsOnControl(DuiLib::CControlUI* control, int x, int y);

  int m_MacroRedioTime = 3;
  int m_EventRecorded = 1;
  int m_FixedDelay = 50;
  uint32_t m_LastEventTick = 0;
  // The left presses appended while recording since the last key: where, and
  // the row count before each; the newest few, oldest first.
  struct LeftPress {
    int x = 0;
    int y = 0;
    int rowsBefore = 0;
  };
  std::vector<LeftPress> m_leftPresses;
  DuiLib::CDuiString m_DataFolder;
  JsonFileHelper m_JsonHelper;
  std::vector<DuiLib::CDuiString> m_MacroNames;
  DuiLib::CDuiString m_ImportPath;
};
