#include "app/MacroActions.h"

#include <string>
#include <utility>
#include <vector>

#include "app/DevicePageOf.h"
#include "app/FileDialogRequests.h"
#include "app/MacroRecordModes.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keys/MacroKeyRemoval.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CDeviceHook.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CMacroControlUI.h"
#include "platform/desktop/FileDialog.h"
#include "platform/input/HookRecords.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CBasicProfiledata.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/ProfileFileSafety.h"
#include "storage/ShellServices.h"

using DuiLib::CDuiString;

namespace {

constexpr UINT kConfirmed = 1;

void Trace(const std::string& text) { DebugOutput(std::string_view(text + "\n")); }

// The keyboard page's or mouse page's macro panel; null for other kinds.
CMacroControlUI* MacroPanelOf(CQuillmarUSBDevice* page) {
  if (page == nullptr) return nullptr;
  const int kind = page->GetDeviceType();
  if (kind != DEVTYPE_KEYBOARD && kind != DEVTYPE_MOUSE) return nullptr;
  return dynamic_cast<CMacroControlUI*>(
      page->FindSubControl(skin::MacroControl_xml::MacroControlItem));
}

}  // namespace

void MacroActions::OnMacroSelected() {
  if (CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice())) panel->SelectMacro();
}

void MacroActions::SaveCurrentMacro() {
  if (CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice())) panel->SaveMacro();
}

void MacroActions::OnMacroCancelClicked() {
  if (CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice())) panel->ReloadMacro();
}

void MacroActions::OnMacroActionUpClicked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionUp();
  owner_.SaveCurrentMacro();
}

void MacroActions::OnMacroActionDownClicked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionDown();
  owner_.SaveCurrentMacro();
}

void MacroActions::OnMacroActionTopClicked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionToTop();
  owner_.SaveCurrentMacro();
}

void MacroActions::OnMacroActionBottomClicked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionToBottom();
  owner_.SaveCurrentMacro();
}

void MacroActions::OnMacroActionDeleteClicked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->DeleteAction();
  owner_.SaveCurrentMacro();
}

void MacroActions::OnMacroActionDeleteAllClicked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->DeleteAllActions();
  owner_.SaveCurrentMacro();
}

// ---- Recording.

// The hook's record lives only for its send: the panel gets a copy.
void MacroActions::RecordKey(KeyRecorder record, WPARAM message, LPARAM hookRecord) {
  if (recordingPanel_ == nullptr || hookRecord == 0) return;  // outside a recording: nothing
  (recordingPanel_->*record)(message, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(hookRecord));
}

void MacroActions::RecordMouse(MouseRecorder record, WPARAM message, LPARAM hookRecord) {
  if (recordingPanel_ == nullptr || hookRecord == 0) return;
  (recordingPanel_->*record)(message, *reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(hookRecord));
}

bool MacroActions::IsFixedDelayChecked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  return panel != nullptr && panel->IsFixedDelayChecked();
}

void MacroActions::OnMacroStartRecordClicked() {
  owner_.StartMacroRecording(owner_.IsFixedDelayChecked() ? kRecordFixedWait : kRecordMeasuredWaits,
                             HOOK_KEY_KBMACRO);
}

int MacroActions::SetMacroRecordingHook(int hookMode, bool on, bool keyboardHook,
                                        bool libraryHook) {
  int result = 1;
  if (on)
    result = owner_.InputHook().Install(hookMode, owner_.OwnerHandle(), keyboardHook, libraryHook);
  else
    owner_.InputHook().Remove();
  // The device bar and the page's tabs stay usable: leaving the page by them
  // ends the recording, saved.
  owner_.SetDeviceSwitchingEnabled(false, !on);
  return result;
}

void MacroActions::StartMacroRecording(int timeMode, int hookMode) {
  // Without a keyboard's or mouse's panel nothing would record, show a stop
  // button or end the hook, which keeps every key from the desktop.
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr || recordingPanel_ != nullptr) return;
  panel->StartRecording(timeMode, HOOK_KEY_KBMACRO);
  recordingPanel_ = panel;
  bool installed = SetMacroRecordingHook(hookMode, true, true, true) == 1;
  if (installed && !CDeviceHook::IsGlobalCapture() && !focusNoticeShown_) {
    // Said once per run, before the first event. The notice is one of our
    // windows, whose keys the hook would take: it is off meanwhile.
    focusNoticeShown_ = true;
    owner_.InputHook().Remove();
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_hook_focus", owner_.GetDPI(),
                        true, 0);
    installed = owner_.InputHook().Install(hookMode, owner_.OwnerHandle(), true, true) == 1;
    panel->StartRecording(timeMode, HOOK_KEY_KBMACRO);  // the waits count from here
  }
  if (installed) return;
  DebugOutput("macro recording: the input hook could not be installed; nothing is recorded\n");
  recordingPanel_ = nullptr;
  panel->StopRecording();
  owner_.SetDeviceSwitchingEnabled(true, true);
  ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_hook_failed", owner_.GetDPI(),
                      true, 0);
}

void MacroActions::OnMacroStopRecordClicked() {
  // The panel the recording started on, whatever is selected now.
  CMacroControlUI* panel = std::exchange(recordingPanel_, nullptr);
  if (panel == nullptr) panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel != nullptr) panel->StopRecording();
  SetMacroRecordingHook(HOOK_KEY_KBMACRO, false, true, true);
  if (panel != nullptr) panel->SaveMacro();
}

void MacroActions::EndMacroRecording() {
  CMacroControlUI* panel = std::exchange(recordingPanel_, nullptr);
  if (panel == nullptr) return;
  panel->StopRecording();
  panel->SaveMacro();
  owner_.SetDeviceSwitchingEnabled(true, true);
}

void MacroActions::EndMacroRecordingOnLeave(DuiLib::CControlUI* leftBy) {
  CMacroControlUI* panel = recordingPanel_;
  if (panel == nullptr) return;
  // As the stop button, without the click that left the page.
  panel->StopRecording();
  panel->DropLeavingClick(leftBy);
  owner_.OnMacroStopRecordClicked();
}

void MacroActions::EndMacroRecordingOnPage(CQuillmarUSBDevice* page) {
  if (recordingPanel_ == nullptr || MacroPanelOf(page) != recordingPanel_) return;
  EndMacroRecording();
  owner_.InputHook().Remove();
}

// ---- Inserted mouse actions (the menu dispatch and the move buttons save afterwards).

namespace {

void InsertOn(CQuillmarUSBDevice* page, void (CMacroControlUI::*insert)()) {
  if (CMacroControlUI* panel = MacroPanelOf(page)) (panel->*insert)();
}

}  // namespace

void MacroActions::InsertMacroLeftDown() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertLeftDown);
}
void MacroActions::InsertMacroLeftUp() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertLeftUp);
}
void MacroActions::InsertMacroRightDown() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertRightDown);
}
void MacroActions::InsertMacroRightUp() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertRightUp);
}
void MacroActions::InsertMacroMiddleDown() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertMiddleDown);
}
void MacroActions::InsertMacroMiddleUp() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertMiddleUp);
}
void MacroActions::InsertMacroForwardDown() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertForwardDown);
}
void MacroActions::InsertMacroForwardUp() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertForwardUp);
}
void MacroActions::InsertMacroBackDown() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertBackDown);
}
void MacroActions::InsertMacroBackUp() {
  InsertOn(owner_.GetSelectedDevice(), &CMacroControlUI::InsertBackUp);
}

void MacroActions::InsertMacroMoveX(int left) {
  if (CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice()))
    panel->InsertMouseMoveX(left != 0);
}

void MacroActions::InsertMacroMoveY(int up) {
  if (CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice()))
    panel->InsertMouseMoveY(up != 0);
}

// ---- The macro list.

namespace {

void ShowKeyAssignmentsOf(CQuillmarUSBDevice* page) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) keyboard->ShowKeyAssignments();
  if (CQuillmarMouseDevice* mouse = MouseOf(page)) mouse->ShowKeyAssignments();
}

void SetKeyListOf(CQuillmarUSBDevice* page, std::vector<KeyListEntry> keys) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page))
    keyboard->SetKeyAssignments(std::move(keys));
  if (CQuillmarMouseDevice* mouse = MouseOf(page)) mouse->SetKeyAssignments(std::move(keys));
}

void SetOtherKeyListOf(CQuillmarUSBDevice* page, std::vector<KeyListEntry> keys) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page))
    keyboard->SetOtherProfileKeyAssignments(std::move(keys));
  if (CQuillmarMouseDevice* mouse = MouseOf(page))
    mouse->SetOtherProfileKeyAssignments(std::move(keys));
}

// Whether another profile's file holds this device's entry to renumber. A
// damaged file is left as it is (it is kept aside when it is next loaded);
// a file without the entry has no keys of the device.
bool HasDeviceEntry(const CDuiString& path, int deviceIndex) {
  const StoredDocument document = ReadStoredDocument(path);
  if (document.Damaged()) {
    Trace("deleting a macro: profile " + path.str() + " is " + document.reason +
          "; its keys are left as they are");
    return false;
  }
  return JsonItem(JsonMember(document.root, "Device"), deviceIndex).isObject();
}

// Macro m leaves the keys of every profile of the page but the current one.
void RemoveMacroFromOtherProfiles(CQuillmarUSBDevice* page, int m) {
  CDeviceProfileUI* profiles = page->GetProfilePanel();
  CBasicProfiledata* data = page->GetProfileData();
  if (profiles == nullptr || data == nullptr) return;
  const int count = profiles->LoadProfileList();
  const int current = profiles->GetSelectedIndex();
  for (int j = 0; j < count; ++j) {
    if (j == current) continue;
    const CDuiString path = profiles->GetProfilePath(j);
    if (path.IsEmpty() || !HasDeviceEntry(path, data->GetDeviceIndex())) continue;
    data->LoadOtherEntry(path);
    std::vector<KeyListEntry> keys = data->GetOtherKeyList();
    if (!RemoveMacroFromKeys(keys, m)) continue;
    SetOtherKeyListOf(page, std::move(keys));
    if (const int error = data->SaveOtherEntry(path); error != 0)
      Trace("deleting a macro: profile " + path.str() + " not written (" + std::to_string(error) +
            "); its keys still run the old macro numbers");
  }
}

}  // namespace

void MacroActions::OnMacroAddClicked() {
  if (ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_28", owner_.GetDPI(), true,
                          1) != kConfirmed)
    return;
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CMacroControlUI* panel = MacroPanelOf(page);
  if (panel == nullptr) return;
  const CDuiString name = panel->NewMacro();
  if (name.IsEmpty()) return;
  if (CKeySetControlUI* keys = KeyPanelOf(page)) keys->AddMacroItem(name);
  page->LoadPanelLists();
}

void MacroActions::OnMacroRenameClicked() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CMacroControlUI* panel = MacroPanelOf(page);
  if (panel == nullptr) return;
  int index = -1;
  const CDuiString name = panel->RenameMacro(index);
  if (index == -1) return;
  if (name.IsEmpty()) {
    ShowShellMessageBox(nullptr, nullptr, "message_text_5", owner_.GetDPI(), true, 0);
    return;
  }
  if (CKeySetControlUI* keys = KeyPanelOf(page)) keys->RenameMacroItem(index, name);
  page->LoadPanelLists();
  ShowKeyAssignmentsOf(page);
}

void MacroActions::OnMacroDeleteClicked() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (page == nullptr) return;
  if (ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_4", owner_.GetDPI(), true,
                          1) != kConfirmed)
    return;
  CMacroControlUI* panel = MacroPanelOf(page);
  if (panel == nullptr) return;
  const int m = panel->GetSelectedMacroIndex();
  if (m == -1) return;
  // Asked before any file changes, so declining leaves everything as it was.
  std::vector<KeyListEntry> keys = KeyListOf(page);
  if (KeysRunMacro(keys, m) && ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_2",
                                                   owner_.GetDPI(), true, 1) != kConfirmed)
    return;
  // Keys are renumbered only once the index no longer lists the macro.
  const int removed = panel->DeleteMacro();
  if (removed < 0) {
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_macro_not_deleted",
                        owner_.GetDPI(), true, 0);
    return;
  }
  RemoveMacroFromOtherProfiles(page, m);
  const bool currentChanged = RemoveMacroFromKeys(keys, m);
  if (currentChanged) SetKeyListOf(page, std::move(keys));
  if (CKeySetControlUI* keyPanel = KeyPanelOf(page)) keyPanel->RemoveMacroItem(removed);
  page->LoadPanelLists();
  if (!currentChanged) return;
  ShowKeyAssignmentsOf(page);
  owner_.SaveKeySettingsToDevice();
}

void MacroActions::OnMacroImportClicked() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (page == nullptr) return;
  const std::optional<std::string> chosen =
      platform::ShowOpenFileDialog(OpenFileRequestOf(kMacroImportDialog, owner_.OwnerHandle()));
  if (!chosen || chosen->empty()) return;
  CMacroControlUI* panel = MacroPanelOf(page);
  if (panel == nullptr) return;
  // A file that is no macro would leave a macro without actions behind.
  if (!JsonFileHelper::ReadJsonFile(CDuiString(*chosen)).isObject()) {
    Trace("macro import: " + *chosen + " is not a readable macro file; nothing imported");
    return;
  }
  const CDuiString name = panel->ImportMacroFile(CDuiString(*chosen));
  if (name.IsEmpty()) return;
  if (CKeySetControlUI* keys = KeyPanelOf(page)) keys->AddMacroItem(name);
  page->LoadPanelLists();
}

void MacroActions::OnMacroExportClicked() {
  CMacroControlUI* panel = MacroPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr || panel->GetSelectedMacroIndex() == -1) return;
  const std::optional<std::string> chosen =
      platform::ShowSaveFileDialog(SaveFileRequestOf(kMacroExportDialog, owner_.OwnerHandle()));
  if (!chosen || chosen->empty()) return;
  panel->ExportMacroFile(CDuiString(*chosen));
}
