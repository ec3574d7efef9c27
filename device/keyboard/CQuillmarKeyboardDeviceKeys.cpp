#include <string>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keys/KeyAssignmentText.h"
#include "device/keys/KeyGroup.h"
#include "device/keys/KeyKindRow.h"
#include "device/keys/MacroWalk.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonFileHelper.h"
#include "storage/MacroFiles.h"

using DuiLib::CDuiString;

::LanguageTextLookup CQuillmarKeyboardDevice::PageTexts() {
  return [this](std::string_view id) { return PageLanguageText(std::string(id).c_str()); };
}

KeyDeviceState CQuillmarKeyboardDevice::KeyState() {
  return {KeyboardKeyRow, deviceInfo, GetUserDataFolder()};
}

void CQuillmarKeyboardDevice::SetKeyAssignments(std::vector<KeyListEntry> keys) {
  keyList = std::move(keys);
  profileData.SetKeyList(keyList);
}

void CQuillmarKeyboardDevice::SetSelectedKeyAssignment(KeyListEntry entry) {
  if (selectedKey < 0 || static_cast<size_t>(selectedKey) >= keyList.size()) {
    DebugOutput("keyboard: no key selected for the assignment (" + std::to_string(selectedKey) +
                ")");
    return;
  }
  // Pending until the user saves the keys: the profile keeps what the keyboard holds.
  keyList[static_cast<size_t>(selectedKey)] = entry;
}

void CQuillmarKeyboardDevice::SetOtherProfileKeyAssignments(std::vector<KeyListEntry> keys) {
  profileData.SetOtherKeyList(keys);
}

std::vector<int> CQuillmarKeyboardDevice::GetMacroList() {
  const int macroCount = ReadMacroCount(GetUserDataFolder());
  return MacroListOf(keyList, KeyboardKeyRow, keyPositionMap, keyTableImage.keyCount, macroCount);
}

int CQuillmarKeyboardDevice::WriteKeyTable(int page, std::vector<KeyListEntry> keys) {
  return TransferKeyTable(commandTransport, KeyState(), keyTableImage, keyPositionMap, page,
                          std::move(keys));
}

int CQuillmarKeyboardDevice::WriteStoredKeyTable(int page) { return WriteKeyTable(page, keyList); }

int CQuillmarKeyboardDevice::WriteSecondKeyTable(int page, std::vector<KeyListEntry> keys) {
  return TransferSecondKeyTable(commandTransport, KeyState(), keyPositionMap, page,
                                std::move(keys));
}

int CQuillmarKeyboardDevice::WriteStoredSecondKeyTable(int page) {
  return WriteSecondKeyTable(page, secondLayerKeys);
}

int CQuillmarKeyboardDevice::WriteMacros(std::vector<int> macroIndexes) {
  return TransferMacros(commandTransport, KeyState(), macroIndexes);
}

void CQuillmarKeyboardDevice::ClearMissingMacroKeys() {
  LoadPanelLists();
  const size_t macros = macroNameList.size();
  std::vector<KeyListEntry> keys = keyList;
  bool changed = false;
  for (KeyListEntry& entry : keys) {
    if (KeyGroup::IsMacro(entry.current.group) && entry.current.value >= macros) {
      entry.current = entry.defaults;
      changed = true;
    }
  }
  if (!changed) return;
  SetKeyAssignments(std::move(keys));
  LoadPanelLists();
  ShowKeyAssignments();
}

void CQuillmarKeyboardDevice::ShowKeyAssignments() {
  const ::LanguageTextLookup text = PageTexts();
  for (size_t i = 0; i < keyList.size(); ++i) {
    const std::optional<CDuiString> shown =
        KeyAssignmentText(keyList[i].current, KeyTextDevice::Keyboard, macroNameList, text);
    if (shown) ShowKeyTooltip(static_cast<int>(i), *shown);
  }
  // RepeatDelay is the high half of the first system-stage word.
  ShowRepeatDelayText(static_cast<int>(systemStages[0] >> 16));
  ShowRepeatInputTip();
}

void CQuillmarKeyboardDevice::ShowKeyTooltip(int keyIndex, const CDuiString& text) {
  if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= keyButtons.size()) return;
  DuiLib::CDeviceKeyButtonUI* button = keyButtons[static_cast<size_t>(keyIndex)];
  if (button == nullptr) return;
  const KeyTooltip tooltip = MakeKeyTooltip(keyIndex, text, PageTexts());
  button->SetUserToolTitle(tooltip.title);
  button->SetUserToolText(tooltip.text);
  button->SetSetImageHidden(tooltip.keySet);
}
