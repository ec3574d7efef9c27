// CMainWnd's key page actions: what the selected keyboard's or mouse's
// key-assignment panel asks of the device. A change goes into the page's key
// list at once; it reaches the profile and the device only when the user
// saves to the device, macros first.
#include <string>
#include <vector>

#include "app/CMainWnd.h"
#include "app/DevicePageOf.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keys/KeyAssignment.h"
#include "device/keys/KeyGroup.h"
#include "device/keys/KeyboardKeyTable.h"
#include "device/keys/ScanCodeTable.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CKeySetControlUI.h"
#include "panels/keyset/DecodeAssignment.h"
#include "platform/input/HookRecords.h"
#include "platform/message/WindowMessages.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/ShellServices.h"

using DuiLib::CDuiString;

namespace {

constexpr KeyAssignment kLeftButton{KeyGroup::MouseButton, 0x01, 0};
constexpr int kModifierRows = 8;
// WriteStoredKeyTable's answer for a table sent.
constexpr int kTableSent = 1;

bool SameEntry(const KeyCodeEntry& a, const KeyCodeEntry& b) {
  return a.key == b.key && a.group == b.group && a.value == b.value && a.code == b.code;
}

bool SameKeyList(const std::vector<KeyListEntry>& a, const std::vector<KeyListEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameEntry(a[i].current, b[i].current) || !SameEntry(a[i].defaults, b[i].defaults))
      return false;
  return true;
}

// Whether key n is the mouse's only left button.
bool IsOnlyLeftButton(const std::vector<KeyListEntry>& keys, size_t n) {
  if (AssignmentOf(keys[n].current) != kLeftButton) return false;
  for (size_t i = 0; i < keys.size(); ++i)
    if (i != n && AssignmentOf(keys[i].current) == kLeftButton) return false;
  return true;
}

}  // namespace

bool CMainWnd::IsDeviceSwitchingEnabled() { return m_bDeviceSwitching; }

void CMainWnd::SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) {
  if (includeDeviceBar) {
    if (DuiLib::CControlUI* bar = m_pm.FindControl(skin::main_xml::device_select_layout))
      bar->SetEnabled(enabled != 0);
  }
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (page != nullptr) {
    if (includeDeviceBar) {
      if (CDeviceProfileUI* profile = page->GetProfilePanel()) profile->SetEnabled(enabled != 0);
    }
    if (CKeySetControlUI* panel = KeyPanelOf(page)) panel->EnableSaveButtons(enabled == 0);
  }
  if (enabled) {
    m_pSentKeysPage = nullptr;
    m_SentKeys.clear();
  } else if (m_bDeviceSwitching && m_pSentKeysPage == nullptr && page != nullptr) {
    // Nothing was unsaved until now: the list as it stands was loaded or sent.
    m_pSentKeysPage = page;
    m_SentKeys = KeyListOf(page);
  }
  m_bDeviceSwitching = enabled != 0;
}

void CMainWnd::OnKeyButtonClick(int n) {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (page == nullptr) return;
  const int tab = page->GetFunctionTab();
  if (tab == 1) {
    if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) keyboard->PaintCustomKey(n);
    return;
  }
  if (tab != 2 || KeyPanelOf(page) == nullptr) return;
  if (JsonFileHelper::ReadJsonFile(page->GetProfilePath()).isNull()) {
    DebugOutput("key click " + std::to_string(n) + ": the profile file does not read; ignored");
    return;
  }
  if (CQuillmarMouseDevice* mouse = MouseOf(page)) {
    const std::vector<KeyListEntry> keys = mouse->GetKeyAssignments();
    if (n < 0 || static_cast<size_t>(n) >= keys.size()) {
      DebugOutput("key click " + std::to_string(n) + ": the mouse has no such key; ignored");
      return;
    }
    if (IsOnlyLeftButton(keys, static_cast<size_t>(n))) {
      ShowShellMessageBox(GetHWND(), nullptr, "message_text_6", m_nDPI, true, 0);
      return;
    }
  }
  page->SelectKey(n);
}

void CMainWnd::OnKeyFunctionSelected() {
  CKeySetControlUI* panel = KeyPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  const int type = panel->GetFunctionTypeAt(panel->GetFunctionIndex());
  panel->SelectFunctionPage(type);
  if (type == KEYFUNC_KEYBOARD) {
    panel->SetKeyText("");
    panel->SelectModifierOption(-1);
  } else {
    panel->ShowChosenFunction(type);
  }
}

void CMainWnd::OnMacroRepeatModeSelected() {
  if (CKeySetControlUI* panel = KeyPanelOf(GetSelectedDevice()))
    panel->ShowMacroCycle(panel->GetMacroRepeatIndex() == 4);
}

void CMainWnd::OnKeyModifierChecked(int n) {
  CKeySetControlUI* panel = KeyPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->SelectModifierOption(n);
  ApplyKeySetting();
}

void CMainWnd::ApplyKeySetting() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (CKeySetControlUI* panel = KeyPanelOf(page)) {
    // A choice with nothing to store (a macro function without any macro)
    // changes nothing and leaves nothing to save.
    if (!panel->CanStoreSetting()) return;
    // The first unsent change: remember the list it starts from.
    if (m_bDeviceSwitching) {
      m_pSentKeysPage = page;
      m_SentKeys = KeyListOf(page);
    }
    const KeyListEntry entry = panel->GetKeySetting();
    if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) {
      keyboard->SetSelectedKeyAssignment(entry);
      keyboard->ShowKeyAssignments();
    } else if (CQuillmarMouseDevice* mouse = MouseOf(page)) {
      mouse->SetSelectedKeyAssignment(entry);
      mouse->ShowKeyAssignments();
    }
  }
  SetDeviceSwitchingEnabled(false, false);
}

void CMainWnd::OnKeyDefaultClicked() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (CKeySetControlUI* panel = KeyPanelOf(page)) {
    panel->ShowDefaultAssignment();
    if (KeyboardOf(page) != nullptr) {
      ApplyKeySetting();
      SaveKeySettingsToDevice();
    }
  }
  SetDeviceSwitchingEnabled(false, false);
}

void CMainWnd::OnKeyCancelClicked() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  CKeySetControlUI* panel = KeyPanelOf(page);
  if (panel != nullptr) panel->ShowCurrentAssignment();
  // Nothing is left unsaved only when the list is the one last loaded or sent.
  const bool unchanged = m_pSentKeysPage == nullptr ||
                         (m_pSentKeysPage == page && SameKeyList(m_SentKeys, KeyListOf(page)));
  SetDeviceSwitchingEnabled(false, unchanged);
}

void CMainWnd::SaveKeySettingsToDevice() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (KeyPanelOf(page) == nullptr) {
    SetDeviceSwitchingEnabled(false, true);
    return;
  }
  bool sent = true;
  const int macros = page->WriteMacros(page->GetMacroList());
  if (macros == -1) {
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_7", m_nDPI, true, 0);
    sent = false;
  } else if (macros != 0) {
    CDuiString format = "message_text_16";
    if (DuiLib::CControlUI* label = m_pm.FindControl(skin::main_xml::str_test)) {
      label->SetText(format);
      format = label->GetText();
    } else {
      format = DuiLib::CResourceManager::GetInstance()->GetText(format);
    }
    CDuiString text;
    text.Format(format.GetData(), macros);
    ShowShellMessageBox(GetHWND(), nullptr, text, m_nDPI, false, 0);
    return;
  }
  const int table = page->WriteStoredKeyTable(0);
  if (table != kTableSent) {
    DebugOutput("save keys: the key table was not sent (" + std::to_string(table) + ")");
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_key_write_failed", m_nDPI, true, 0);
    sent = false;
  } else if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) {
    // The pending list joins the profile only now that the device holds it.
    keyboard->SetKeyAssignments(keyboard->GetKeyAssignments());
  } else if (CQuillmarMouseDevice* mouse = MouseOf(page)) {
    mouse->SetKeyAssignments(mouse->GetKeyAssignments());
  }
  if (const int saved = page->SaveProfile(); saved != 0)
    DebugOutput("save keys: SaveProfile failed (" + std::to_string(saved) + ")");
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) keyboard->MarkChangedKeys();
  if (CQuillmarMouseDevice* mouse = MouseOf(page)) mouse->MarkChangedKeys();
  // A part that did not reach the device stays unsaved, so the user can retry.
  SetDeviceSwitchingEnabled(false, sent);
}

void CMainWnd::OnHookSingleKey(WPARAM wParam, LPARAM lParam) {
  // Only presses: a release would replace the captured key by the last one let go.
  if (wParam != WM_KEYDOWN && wParam != WM_SYSKEYDOWN) return;
  const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  if (record == nullptr) return;
  const int row = FindScanCodeRow(record->scanCode, (record->flags & LLKHF_EXTENDED) != 0);
  if (row < 0) return;
  const KeyCodeEntry& key = KeyboardKeyTable[static_cast<size_t>(row)];
  if (key.group != KeyGroup::KeyboardKey) return;
  KeyCodeEntry captured{0, KeyGroup::KeyboardKey, key.value, key.code};
  if (CKeySetControlUI* panel = KeyPanelOf(GetSelectedDevice())) {
    captured.key = panel->GetCurrentAssignment().key;
    if (row < kModifierRows) {
      panel->SelectModifierOption(ModifierOptionOfRow(row));
      panel->SetKeyText("");
    } else {
      if (panel->GetModifierOption() == -1)
        panel->SelectModifierOption(0);
      else
        captured.value = panel->GetKeySetting().current.value;
      panel->SetKeyText(KeyboardKeyNames[static_cast<size_t>(row)]);
    }
    panel->SetCurrentAssignment(captured);
  }
  ApplyKeySetting();
}
