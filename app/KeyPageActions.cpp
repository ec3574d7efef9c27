#include "app/KeyPageActions.h"

#include <string>
#include <vector>

#include "app/DevicePageOf.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keys/KeyAssignment.h"
#include "device/keys/KeyGroup.h"
#include "device/keys/KeyboardKeyTable.h"
#include "device/keys/ScanCodeTable.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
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

void KeyPageActions::SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) {
  if (includeDeviceBar) {
    if (DuiLib::CControlUI* bar = owner_.Skin().FindControl(skin::main_xml::device_select_layout))
      bar->SetEnabled(enabled != 0);
  }
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (page != nullptr) {
    if (includeDeviceBar) {
      if (CDeviceProfileUI* profile = page->GetProfilePanel()) profile->SetEnabled(enabled != 0);
    }
    if (CKeySetControlUI* panel = KeyPanelOf(page)) panel->EnableSaveButtons(enabled == 0);
  }
  if (enabled) {
    sentKeysPage_ = nullptr;
    sentKeys_.clear();
  } else if (switchingEnabled_ && sentKeysPage_ == nullptr && page != nullptr) {
    // Nothing was unsaved until now: the list as it stands was loaded or sent.
    sentKeysPage_ = page;
    sentKeys_ = KeyListOf(page);
  }
  switchingEnabled_ = enabled != 0;
}

void KeyPageActions::OnKeyButtonClick(int n) {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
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
      ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_6", owner_.GetDPI(), true,
                          0);
      return;
    }
  }
  page->SelectKey(n);
}

void KeyPageActions::OnKeyFunctionSelected() {
  CKeySetControlUI* panel = KeyPanelOf(owner_.GetSelectedDevice());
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

void KeyPageActions::OnMacroRepeatModeSelected() {
  if (CKeySetControlUI* panel = KeyPanelOf(owner_.GetSelectedDevice()))
    panel->ShowMacroCycle(panel->GetMacroRepeatIndex() == 4);
}

void KeyPageActions::OnKeyModifierChecked(int n) {
  CKeySetControlUI* panel = KeyPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->SelectModifierOption(n);
  owner_.ApplyKeySetting();
}

void KeyPageActions::ApplyKeySetting() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (CKeySetControlUI* panel = KeyPanelOf(page)) {
    // A choice with nothing to store (a macro function without any macro)
    // changes nothing and leaves nothing to save.
    if (!panel->CanStoreSetting()) return;
    // The first unsent change: remember the list it starts from.
    if (switchingEnabled_) {
      sentKeysPage_ = page;
      sentKeys_ = KeyListOf(page);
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
  owner_.SetDeviceSwitchingEnabled(false, false);
}

void KeyPageActions::OnKeyDefaultClicked() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (CKeySetControlUI* panel = KeyPanelOf(page)) {
    panel->ShowDefaultAssignment();
    if (KeyboardOf(page) != nullptr) {
      owner_.ApplyKeySetting();
      owner_.SaveKeySettingsToDevice();
    }
  }
  owner_.SetDeviceSwitchingEnabled(false, false);
}

void KeyPageActions::OnKeyCancelClicked() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CKeySetControlUI* panel = KeyPanelOf(page);
  if (panel != nullptr) panel->ShowCurrentAssignment();
  // Nothing is left unsaved only when the list is the one last loaded or sent.
  const bool unchanged = sentKeysPage_ == nullptr ||
                         (sentKeysPage_ == page && SameKeyList(sentKeys_, KeyListOf(page)));
  owner_.SetDeviceSwitchingEnabled(false, unchanged);
}

void KeyPageActions::SaveKeySettingsToDevice() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (KeyPanelOf(page) == nullptr) {
    owner_.SetDeviceSwitchingEnabled(false, true);
    return;
  }
  bool sent = true;
  const int macros = page->WriteMacros(page->GetMacroList());
  if (macros == -1) {
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_7", owner_.GetDPI(), true, 0);
    sent = false;
  } else if (macros != 0) {
    CDuiString format = "message_text_16";
    if (DuiLib::CControlUI* label = owner_.Skin().FindControl(skin::main_xml::str_test)) {
      label->SetText(format);
      format = label->GetText();
    } else {
      format = DuiLib::CResourceManager::GetInstance()->GetText(format);
    }
    CDuiString text;
    text.Format(format.GetData(), macros);
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, text, owner_.GetDPI(), false, 0);
    return;
  }
  const int table = page->WriteStoredKeyTable(0);
  if (table != kTableSent) {
    DebugOutput("save keys: the key table was not sent (" + std::to_string(table) + ")");
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_key_write_failed",
                        owner_.GetDPI(), true, 0);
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
  owner_.SetDeviceSwitchingEnabled(false, sent);
}

void KeyPageActions::OnHookSingleKey(WPARAM wParam, LPARAM lParam) {
  // Only presses: a release would replace the captured key by the last one let go.
  if (wParam != WM_KEYDOWN && wParam != WM_SYSKEYDOWN) return;
  const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  if (record == nullptr) return;
  const int row = FindScanCodeRow(record->scanCode, (record->flags & LLKHF_EXTENDED) != 0);
  if (row < 0) return;
  const KeyCodeEntry& key = KeyboardKeyTable[static_cast<size_t>(row)];
  if (key.group != KeyGroup::KeyboardKey) return;
  KeyCodeEntry captured{0, KeyGroup::KeyboardKey, key.value, key.code};
  if (CKeySetControlUI* panel = KeyPanelOf(owner_.GetSelectedDevice())) {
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
  owner_.ApplyKeySetting();
}
