#pragma once

#include <set>
#include <string>
#include <vector>

#include "device/IKeySetControl.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "panels/keyset/KeySettingInputs.h"
#include "storage/KeyCodeEntry.h"

namespace DuiLib {
class CComboUI;
class CEditUI;
class CTabLayoutUI;
}  // namespace DuiLib

// The key-assignment panel of the keyboard and mouse pages: the function type
// of the selected key, one page of inputs per type, and the apply, default,
// cancel and save-to-device buttons. It holds the key's current and default
// entries, shows an entry in its inputs and encodes its inputs into the
// current entry; the page actions store the result. Setters raise no
// notifications. An operation whose control is missing does nothing (traced
// once per name) and its getter answers -1 or an empty text.
class CKeySetControlUI : public DuiLib::CHorizontalLayoutUI, public IKeySetControl {
 public:
  CKeySetControlUI() = default;
  ~CKeySetControlUI() override;

  LPCTSTR GetClass() const override { return "KeySetControlUI"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  // Set-up and lists.
  void BindControls() override;
  void SetMacroList(const std::vector<DuiLib::CDuiString>& names) override;
  void AddMacroItem(const DuiLib::CDuiString& name);
  void RemoveMacroItem(int index);
  void RenameMacroItem(int index, const DuiLib::CDuiString& name);
  void SetDeviceType(int type) override;
  int GetDeviceType() const { return m_nDeviceType; }
  void SetOwnerWindow(HWND owner) override { m_hOwner = owner; }
  HWND GetOwnerWindow() const { return m_hOwner; }

  // Assignment.
  void SetKeyAssignment(const KeyListEntry& entry) override;
  void ShowDefaultAssignment();
  void ShowCurrentAssignment();
  void SetCurrentAssignment(const KeyCodeEntry& entry) { m_current = entry; }
  const KeyCodeEntry& GetCurrentAssignment() const { return m_current; }
  const KeyCodeEntry& GetDefaultAssignment() const { return m_default; }
  // Encodes the inputs into the current entry; answers {current, default}.
  KeyListEntry GetKeySetting();
  void ShowAssignment(const KeyCodeEntry& entry);
  void ResetInputs() override;
  // After the user chose a function type: its list shows the key's own value
  // when the key already has that function, else its first entry, so what is
  // shown is what Apply stores.
  void ShowChosenFunction(int type);
  // Whether the chosen function has what it needs to be stored (a macro needs one).
  bool CanStoreSetting();

  // Controls and pages.
  void ShowKeySetLayout(bool shown) override;
  void SelectFunctionItem(int index);
  int GetFunctionIndex();
  void SelectFunctionPage(int type);
  int FindFunctionItem(int type);
  int GetFunctionTypeAt(int index);
  // Shows the language text of an id (or nothing for an empty id) as the key's name.
  void SetKeyText(const DuiLib::CDuiString& textId);
  // The key's name again, in the language now loaded.
  void ReloadKeyText() { SetKeyText(m_keyTextId); }
  DuiLib::CDuiString GetKeyText();
  int GetMacroRepeatIndex();
  void ShowMacroCycle(bool shown);
  void SelectModifierOption(int n);
  int GetModifierOption();
  void EnableSaveButtons(bool enabled);

  // One select and one current-index operation per selection combo.
  void SelectMouseKey(int index) { SelectIn(Combo::MouseKey, index); }
  int GetMouseKey() { return CurrentIn(Combo::MouseKey); }
  void SelectSwingDirection(int index) { SelectIn(Combo::SwingDirection, index); }
  int GetSwingDirection() { return CurrentIn(Combo::SwingDirection); }
  void SelectWheelDirection(int index) { SelectIn(Combo::WheelDirection, index); }
  int GetWheelDirection() { return CurrentIn(Combo::WheelDirection); }
  void SelectDpiKey(int index) { SelectIn(Combo::Dpi, index); }
  int GetDpiKey() { return CurrentIn(Combo::Dpi); }
  void SelectMediaKey(int index) { SelectIn(Combo::Media, index); }
  int GetMediaKey() { return CurrentIn(Combo::Media); }
  void SelectSystemKey(int index) { SelectIn(Combo::System, index); }
  int GetSystemKey() { return CurrentIn(Combo::System); }
  void SelectMacro(int index) { SelectIn(Combo::Macro, index); }
  int GetMacro() { return CurrentIn(Combo::Macro); }
  int GetMacroCount();
  void SelectMacroRepeat(int index) { SelectIn(Combo::Repeat, index); }
  void SelectGunKey(int index) { SelectIn(Combo::Gun, index); }
  int GetGunKey() { return CurrentIn(Combo::Gun); }
  void SelectShortcut(int index) { SelectIn(Combo::Shortcut, index); }
  int GetShortcut() { return CurrentIn(Combo::Shortcut); }

  // A set-text and a get-text operation per edit.
  enum class Edit {
    SwingCount, SwingDelay, SwingSpeed, WheelCount, WheelDelay, WheelSpeed,
    FireInterval, FireCount, RepeatCount, Count
  };
  void SetEditText(Edit edit, const DuiLib::CDuiString& text);
  DuiLib::CDuiString GetEditText(Edit edit);

 private:
  enum class Combo {
    Function, MouseKey, SwingDirection, WheelDirection, Dpi, Media, System, Macro, Repeat, Gun,
    Shortcut, Count
  };
  DuiLib::CComboUI* ComboOf(Combo combo);
  DuiLib::CEditUI* EditOf(Edit edit);
  void SelectIn(Combo combo, int index);
  int CurrentIn(Combo combo);
  int Number(Edit edit);
  void SetNumber(Edit edit, int value);
  // The "no macro" note in place of the macro lists while there is none.
  void ShowMacroListState();
  KeySettingInputs ReadInputs();
  void ShowInputs(int type, const KeySettingInputs& inputs);
  // Traces a missing control once per name.
  void TraceMissing(const char* name);
  DuiLib::CControlUI* Bound(DuiLib::CControlUI* control, const char* name);

  KeyCodeEntry m_current{};
  KeyCodeEntry m_default{};
  int m_nDeviceType = 0;
  HWND m_hOwner = nullptr;

  DuiLib::CControlUI* m_pLayout = nullptr;
  DuiLib::CTabLayoutUI* m_pPages = nullptr;
  DuiLib::CControlUI* m_pMacroCycleLayout = nullptr;
  DuiLib::CEditUI* m_pKeyTextEdit = nullptr;
  DuiLib::CDuiString m_keyTextId;  // the id the key's name shows
  DuiLib::CControlUI* m_pDefaultButton = nullptr;
  DuiLib::CControlUI* m_pApplyButton = nullptr;
  DuiLib::CControlUI* m_pCancelButton = nullptr;
  DuiLib::CControlUI* m_pSaveButton = nullptr;
  DuiLib::CControlUI* m_pNoMacroLabel = nullptr;
  DuiLib::CComboUI* m_pCombos[static_cast<int>(Combo::Count)] = {};
  DuiLib::CEditUI* m_pEdits[static_cast<int>(Edit::Count)] = {};
  std::set<std::string> m_tracedMissing;
};
