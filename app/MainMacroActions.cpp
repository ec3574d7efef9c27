// CMainWnd's macro page actions: the macro list (add, rename, delete with
// the key renumbering it needs, import, export), editing the selected macro
// (moves, deletes, inserted mouse actions, saving and reverting) and its
// recordings through the input hook. Each works on the macro panel of the
// selected keyboard's or mouse's page.
#include <string>
#include <utility>
#include <vector>

#include "app/CMainWnd.h"
#include "app/DevicePageOf.h"
#include "app/FileDialogRequests.h"
#include "app/MacroRecordModes.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keys/MacroKeyRemoval.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CMacroControlUI.h"
#include "platform/desktop/FileDialog.h"
#include "platform/input/HookRecords.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CBasicProfiledata.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/JsonAccess.h"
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

void CMainWnd::OnMacroSelected() {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->SelectMacro();
}

void CMainWnd::SaveCurrentMacro() {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->SaveMacro();
}

void CMainWnd::OnMacroCancelClicked() {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->ReloadMacro();
}

void CMainWnd::OnMacroActionUpClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionUp();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionDownClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionDown();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionTopClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionToTop();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionBottomClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionToBottom();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionDeleteClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->DeleteAction();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionDeleteAllClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->DeleteAllActions();
  SaveCurrentMacro();
}

// ---- Recording.

namespace {

using KeyRecorder = void (CMacroControlUI::*)(WPARAM, KBDLLHOOKSTRUCT);
using MouseRecorder = void (CMacroControlUI::*)(WPARAM, MOUSEHOOKSTRUCTEX);

// The hook's record lives only for its send: the panel gets a copy.
void RecordKeyOn(CMacroControlUI* panel, KeyRecorder record, WPARAM message, LPARAM hookRecord) {
  if (panel == nullptr || hookRecord == 0) return;  // outside a recording: nothing
  (panel->*record)(message, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(hookRecord));
}

void RecordMouseOn(CMacroControlUI* panel, MouseRecorder record, WPARAM message,
                   LPARAM hookRecord) {
  if (panel == nullptr || hookRecord == 0) return;
  (panel->*record)(message, *reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(hookRecord));
}

}  // namespace

void CMainWnd::OnHookKbMacro(WPARAM wParam, LPARAM lParam) {
  RecordKeyOn(m_pRecordingPanel, &CMacroControlUI::RecordKeyEvent, wParam, lParam);
}
void CMainWnd::OnHookKbMacroPrevious(WPARAM wParam, LPARAM lParam) {
  RecordKeyOn(m_pRecordingPanel, &CMacroControlUI::RecordKeyEventBefore, wParam, lParam);
}
void CMainWnd::OnHookKbMacroLater(WPARAM wParam, LPARAM lParam) {
  RecordKeyOn(m_pRecordingPanel, &CMacroControlUI::RecordKeyEventAfter, wParam, lParam);
}
void CMainWnd::OnHookKbMacroSingle(WPARAM wParam, LPARAM lParam) {
  RecordKeyOn(m_pRecordingPanel, &CMacroControlUI::RecordKeyEventReplace, wParam, lParam);
}
void CMainWnd::OnHookMsMacro(WPARAM wParam, LPARAM lParam) {
  RecordMouseOn(m_pRecordingPanel, &CMacroControlUI::RecordMouseEvent, wParam, lParam);
}
void CMainWnd::OnHookMsMacroPrevious(WPARAM wParam, LPARAM lParam) {
  RecordMouseOn(m_pRecordingPanel, &CMacroControlUI::RecordMouseEventBefore, wParam, lParam);
}
void CMainWnd::OnHookMsMacroLater(WPARAM wParam, LPARAM lParam) {
  RecordMouseOn(m_pRecordingPanel, &CMacroControlUI::RecordMouseEventAfter, wParam, lParam);
}
void CMainWnd::OnHookMsMacroSingle(WPARAM wParam, LPARAM lParam) {
  RecordMouseOn(m_pRecordingPanel, &CMacroControlUI::RecordMouseEventReplace, wParam, lParam);
}

bool CMainWnd::IsFixedDelayChecked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  return panel != nullptr && panel->IsFixedDelayChecked();
}

void CMainWnd::OnMacroStartRecordClicked() {
  StartMacroRecording(IsFixedDelayChecked() ? kRecordFixedWait : kRecordMeasuredWaits,
                      HOOK_KEY_KBMACRO);
}

int CMainWnd::SetMacroRecordingHook(int hookMode, bool on, bool keyboardHook, bool libraryHook) {
  int result = 1;
  if (on)
    result = m_hook.Install(hookMode, GetHWND(), keyboardHook, libraryHook);
  else
    m_hook.Remove();
  // The device bar and the page's tabs stay usable: leaving the page by them
  // ends the recording, saved.
  SetDeviceSwitchingEnabled(false, !on);
  return result;
}

void CMainWnd::StartMacroRecording(int timeMode, int hookMode) {
  // Without a keyboard's or mouse's panel nothing would record, show a stop
  // button or end the hook, which keeps every key from the desktop.
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr || m_pRecordingPanel != nullptr) return;
  panel->StartRecording(timeMode, HOOK_KEY_KBMACRO);
  m_pRecordingPanel = panel;
  bool installed = SetMacroRecordingHook(hookMode, true, true, true) == 1;
  if (installed && !CDeviceHook::IsGlobalCapture() && !m_bHookFocusNoticeShown) {
    // Said once per run, before the first event. The notice is one of our
    // windows, whose keys the hook would take: it is off meanwhile.
    m_bHookFocusNoticeShown = true;
    m_hook.Remove();
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_hook_focus", m_nDPI, true, 0);
    installed = m_hook.Install(hookMode, GetHWND(), true, true) == 1;
    panel->StartRecording(timeMode, HOOK_KEY_KBMACRO);  // the waits count from here
  }
  if (installed) return;
  DebugOutput("macro recording: the input hook could not be installed; nothing is recorded\n");
  m_pRecordingPanel = nullptr;
  panel->StopRecording();
  SetDeviceSwitchingEnabled(true, true);
  ShowShellMessageBox(GetHWND(), nullptr, "message_text_hook_failed", m_nDPI, true, 0);
}

void CMainWnd::OnMacroStopRecordClicked() {
  // The panel the recording started on, whatever is selected now.
  CMacroControlUI* panel = std::exchange(m_pRecordingPanel, nullptr);
  if (panel == nullptr) panel = MacroPanelOf(GetSelectedDevice());
  if (panel != nullptr) panel->StopRecording();
  SetMacroRecordingHook(HOOK_KEY_KBMACRO, false, true, true);
  if (panel != nullptr) panel->SaveMacro();
}

void CMainWnd::EndMacroRecording() {
  CMacroControlUI* panel = std::exchange(m_pRecordingPanel, nullptr);
  if (panel == nullptr) return;
  panel->StopRecording();
  panel->SaveMacro();
  SetDeviceSwitchingEnabled(true, true);
}

void CMainWnd::EndMacroRecordingOnLeave(DuiLib::CControlUI* leftBy) {
  CMacroControlUI* panel = m_pRecordingPanel;
  if (panel == nullptr) return;
  // As the stop button, without the click that left the page.
  panel->StopRecording();
  panel->DropLeavingClick(leftBy);
  OnMacroStopRecordClicked();
}

void CMainWnd::EndMacroRecordingOnPage(CQuillmarUSBDevice* page) {
  if (m_pRecordingPanel == nullptr || MacroPanelOf(page) != m_pRecordingPanel) return;
  EndMacroRecording();
  m_hook.Remove();
}

// ---- Inserted mouse actions (the menu dispatch and the move buttons save afterwards).

namespace {

void InsertOn(CQuillmarUSBDevice* page, void (CMacroControlUI::*insert)()) {
  if (CMacroControlUI* panel = MacroPanelOf(page)) (panel->*insert)();
}

}  // namespace

void CMainWnd::InsertMacroLeftDown() { InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertLeftDown); }
void CMainWnd::InsertMacroLeftUp() { InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertLeftUp); }
void CMainWnd::InsertMacroRightDown() {
  InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertRightDown);
}
void CMainWnd::InsertMacroRightUp() { InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertRightUp); }
void CMainWnd::InsertMacroMiddleDown() {
  InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertMiddleDown);
}
void CMainWnd::InsertMacroMiddleUp() {
  InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertMiddleUp);
}
void CMainWnd::InsertMacroForwardDown() {
  InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertForwardDown);
}
void CMainWnd::InsertMacroForwardUp() {
  InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertForwardUp);
}
void CMainWnd::InsertMacroBackDown() {
  InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertBackDown);
}
void CMainWnd::InsertMacroBackUp() { InsertOn(GetSelectedDevice(), &CMacroControlUI::InsertBackUp); }

void CMainWnd::InsertMacroMoveX(int left) {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->InsertMouseMoveX(left != 0);
}

void CMainWnd::InsertMacroMoveY(int up) {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->InsertMouseMoveY(up != 0);
}

// ---- The macro list.

namespace {

void ShowKeyAssignmentsOf(CQuillmarUSBDevice* page) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) keyboard->ShowKeyAssignments();
  if (CQuillmarMouseDevice* mouse = MouseOf(page)) mouse->ShowKeyAssignments();
}

void SetKeyListOf(CQuillmarUSBDevice* page, std::vector<KeyListEntry> keys) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) keyboard->SetKeyAssignments(std::move(keys));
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

void CMainWnd::OnMacroAddClicked() {
  if (ShowShellMessageBox(GetHWND(), nullptr, "message_text_28", m_nDPI, true, 1) != kConfirmed)
    return;
  CQuillmarUSBDevice* page = GetSelectedDevice();
  CMacroControlUI* panel = MacroPanelOf(page);
  if (panel == nullptr) return;
  const CDuiString name = panel->NewMacro();
  if (name.IsEmpty()) return;
  if (CKeySetControlUI* keys = KeyPanelOf(page)) keys->AddMacroItem(name);
  page->LoadPanelLists();
}

void CMainWnd::OnMacroRenameClicked() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  CMacroControlUI* panel = MacroPanelOf(page);
  if (panel == nullptr) return;
  int index = -1;
  const CDuiString name = panel->RenameMacro(index);
  if (index == -1) return;
  if (name.IsEmpty()) {
    ShowShellMessageBox(nullptr, nullptr, "message_text_5", m_nDPI, true, 0);
    return;
  }
  if (CKeySetControlUI* keys = KeyPanelOf(page)) keys->RenameMacroItem(index, name);
  page->LoadPanelLists();
  ShowKeyAssignmentsOf(page);
}

void CMainWnd::OnMacroDeleteClicked() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (page == nullptr) return;
  if (ShowShellMessageBox(GetHWND(), nullptr, "message_text_4", m_nDPI, true, 1) != kConfirmed)
    return;
  CMacroControlUI* panel = MacroPanelOf(page);
  if (panel == nullptr) return;
  const int m = panel->GetSelectedMacroIndex();
  if (m == -1) return;
  // Asked before any file changes, so declining leaves everything as it was.
  std::vector<KeyListEntry> keys = KeyListOf(page);
  if (KeysRunMacro(keys, m) &&
      ShowShellMessageBox(GetHWND(), nullptr, "message_text_2", m_nDPI, true, 1) != kConfirmed)
    return;
  // Keys are renumbered only once the index no longer lists the macro.
  const int removed = panel->DeleteMacro();
  if (removed < 0) {
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_macro_not_deleted", m_nDPI, true, 0);
    return;
  }
  RemoveMacroFromOtherProfiles(page, m);
  const bool currentChanged = RemoveMacroFromKeys(keys, m);
  if (currentChanged) SetKeyListOf(page, std::move(keys));
  if (CKeySetControlUI* keyPanel = KeyPanelOf(page)) keyPanel->RemoveMacroItem(removed);
  page->LoadPanelLists();
  if (!currentChanged) return;
  ShowKeyAssignmentsOf(page);
  SaveKeySettingsToDevice();
}

void CMainWnd::OnMacroImportClicked() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (page == nullptr) return;
  const std::optional<std::string> chosen =
      platform::ShowOpenFileDialog(OpenFileRequestOf(kMacroImportDialog, GetHWND()));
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

void CMainWnd::OnMacroExportClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr || panel->GetSelectedMacroIndex() == -1) return;
  const std::optional<std::string> chosen =
      platform::ShowSaveFileDialog(SaveFileRequestOf(kMacroExportDialog, GetHWND()));
  if (!chosen || chosen->empty()) return;
  panel->ExportMacroFile(CDuiString(*chosen));
}
