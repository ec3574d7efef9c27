#pragma once

#include "app/ActionGroupOwner.h"
#include "platform/input/HookRecords.h"

namespace DuiLib {
class CControlUI;
}
class CDeviceHook;
class CMacroControlUI;

// The macro page: the macro list (add, rename, delete with the key
// renumbering it needs, import, export), editing the selected macro (moves,
// deletes, inserted mouse actions, saving and reverting) and its recordings
// through the input hook. Each works on the macro panel of the selected
// keyboard's or mouse's page; a recording stays on the panel it started on.
class MacroActions {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    virtual CDeviceHook& InputHook() = 0;
    virtual void SaveCurrentMacro() = 0;
    virtual void StartMacroRecording(int timeMode, int hookMode) = 0;
    virtual void OnMacroStopRecordClicked() = 0;
    virtual bool IsFixedDelayChecked() = 0;
    virtual void SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) = 0;
    virtual void SaveKeySettingsToDevice() = 0;

   protected:
    ~Owner() = default;
  };

  using KeyRecorder = void (CMacroControlUI::*)(WPARAM, KBDLLHOOKSTRUCT);
  using MouseRecorder = void (CMacroControlUI::*)(WPARAM, MOUSEHOOKSTRUCTEX);

  explicit MacroActions(Owner& owner) : owner_(owner) {}

  void OnMacroSelected();
  void SaveCurrentMacro();
  void OnMacroCancelClicked();
  void OnMacroActionUpClicked();
  void OnMacroActionDownClicked();
  void OnMacroActionTopClicked();
  void OnMacroActionBottomClicked();
  void OnMacroActionDeleteClicked();
  void OnMacroActionDeleteAllClicked();

  // A hook event (lParam: its KBDLLHOOKSTRUCT or MOUSEHOOKSTRUCTEX) into the
  // recording that runs; nothing outside one.
  void RecordKey(KeyRecorder record, WPARAM message, LPARAM hookRecord);
  void RecordMouse(MouseRecorder record, WPARAM message, LPARAM hookRecord);
  // The selected keyboard's or mouse's macro panel has its fixed-delay box ticked.
  bool IsFixedDelayChecked();
  void OnMacroStartRecordClicked();
  // The input hook for a recording on or off; device switching is disabled
  // while it is on. The install's result (1 when on), else 1.
  int SetMacroRecordingHook(int hookMode, bool on, bool keyboardHook, bool libraryHook);
  // A recording into the selected keyboard's or mouse's macro panel (time
  // mode 1 measured, 2 fixed, 3 none; hook mode 4, 8, 16 or 32); nothing for
  // other devices or while one runs.
  void StartMacroRecording(int timeMode, int hookMode);
  void OnMacroStopRecordClicked();
  // Ends the recording that runs, on the panel it started on: unlocks it and
  // saves the macro, whether that device is still there or not.
  void EndMacroRecording();
  // The same when the user leaves the recording's page (another tab, device or
  // profile); the actions of the click on leftBy, when given, are not kept.
  void EndMacroRecordingOnLeave(DuiLib::CControlUI* leftBy = nullptr);
  // The same when the recording runs on page, which is going; its hook goes too.
  void EndMacroRecordingOnPage(CQuillmarUSBDevice* page);
  bool IsMacroRecording() const { return recordingPanel_ != nullptr; }

  void InsertMacroLeftDown();
  void InsertMacroLeftUp();
  void InsertMacroRightDown();
  void InsertMacroRightUp();
  void InsertMacroMiddleDown();
  void InsertMacroMiddleUp();
  void InsertMacroForwardDown();
  void InsertMacroForwardUp();
  void InsertMacroBackDown();
  void InsertMacroBackUp();
  void InsertMacroMoveX(int left);
  void InsertMacroMoveY(int up);

  void OnMacroAddClicked();
  void OnMacroRenameClicked();
  void OnMacroDeleteClicked();
  void OnMacroImportClicked();
  void OnMacroExportClicked();

 private:
  Owner& owner_;
  // The macro panel a recording runs on (null when none), and whether the
  // notice that only the program's own windows are recorded was shown.
  CMacroControlUI* recordingPanel_ = nullptr;
  bool focusNoticeShown_ = false;
};
