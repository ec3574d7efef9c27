#include "panels/CKeySetControlUI.h"

#include <climits>

#include "device/keys/KeyGroup.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/COptionUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "panels/keyset/DecodeAssignment.h"
#include "panels/keyset/EncodeKeySetting.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

namespace {

namespace xml = skin::KeySetControl_xml;

constexpr int kMacroItemHeight = 30;
constexpr int kModifierOptions = 5;

constexpr const char* kComboNames[] = {
    xml::keyset_function_combo, xml::keyset_mousekey_combo, xml::keyset_mouseswing_combo,
    xml::keyset_mousewheel_combo, xml::keyset_mousedpi_combo, xml::keyset_media_combo,
    xml::keyset_system_combo,     xml::keyset_macro_combo,    xml::keyset_macro_over_combo,
    xml::keyset_gunkey_combo,     xml::keyset_combokey_combo,
};

struct EditRow {
  const char* name;
  int KeySettingInputs::*field;
};

// Each edit with the input it carries, in the order of CKeySetControlUI::Edit.
constexpr EditRow kEditRows[] = {
    {xml::keyset_mouseswing_num_edit, &KeySettingInputs::swingCount},
    {xml::keyset_mouseswing_delay_edit, &KeySettingInputs::swingDelay},
    {xml::keyset_mouseswing_speed_edit, &KeySettingInputs::swingSpeed},
    {xml::keyset_mousewheel_num_edit, &KeySettingInputs::wheelCount},
    {xml::keyset_mousewheel_delay_edit, &KeySettingInputs::wheelDelay},
    {xml::keyset_mousewheel_speed_edit, &KeySettingInputs::wheelSpeed},
    {xml::keyset_mousefire_interval_edit, &KeySettingInputs::fireInterval},
    {xml::keyset_mousefire_num_edit, &KeySettingInputs::fireCount},
    {xml::keyset_macro_cycle_edit, &KeySettingInputs::repeatCount},
};

// The list each function type is chosen from, in the order of CKeySetControlUI::Combo.
struct TypeList {
  int type;
  int combo;
};
constexpr TypeList kTypeLists[] = {
    {KEYFUNC_MOUSEKEY, 1}, {KEYFUNC_MOUSESWING, 2}, {KEYFUNC_MOUSEWHEEL, 3},
    {KEYFUNC_MOUSEDPI, 4}, {KEYFUNC_MEDIA, 5},      {KEYFUNC_SYSTEM, 6},
    {KEYFUNC_MACRO, 7},    {KEYFUNC_GUNKEY, 9},     {KEYFUNC_COMBOKEY, 10},
};

int ListComboOf(int type) {
  for (const TypeList& row : kTypeLists)
    if (row.type == type) return row.combo;
  return -1;
}

// Function types the keyboard does not offer.
constexpr int kMouseOnlyTypes[] = {KEYFUNC_MOUSEDPI, KEYFUNC_GUNKEY};

// A decimal integer at the start of text, saturated; 0 when there is none.
int ReadDecimal(const CDuiString& text) {
  const std::string& s = text.str();
  size_t at = 0;
  while (at < s.size() && s[at] == ' ') ++at;
  const bool negative = at < s.size() && s[at] == '-';
  if (negative || (at < s.size() && s[at] == '+')) ++at;
  long long value = 0;
  for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) {
    value = value * 10 + (s[at] - '0');
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

CDuiString Decimal(int value) {
  CDuiString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

CKeySetControlUI::~CKeySetControlUI() = default;

void* CKeySetControlUI::GetInterface(const CDuiString& name) {
  if (name == "KeySetControl") return this;
  if (name == IKeySetControl::kInterfaceName) return static_cast<IKeySetControl*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

void CKeySetControlUI::TraceMissing(const char* name) {
  if (m_tracedMissing.insert(name).second)
    DebugOutput(std::string("key panel: control \"") + name + "\" is missing");
}

CControlUI* CKeySetControlUI::Bound(CControlUI* control, const char* name) {
  if (control == nullptr) TraceMissing(name);
  return control;
}

void CKeySetControlUI::BindControls() {
  const auto as = [this](const char* name, const char* kind) -> void* {
    CControlUI* found = FindSubControl(name);
    return found ? found->GetInterface(kind) : nullptr;
  };
  m_pLayout = FindSubControl(xml::keyset_layout);
  m_pPages = static_cast<CTabLayoutUI*>(as(xml::function_switch_tablayout, "TabLayout"));
  m_pMacroCycleLayout = FindSubControl(xml::keyset_macro_cycle_layout);
  m_pKeyTextEdit = static_cast<CEditUI*>(as(xml::keyset_keyboard_text_edit, "Edit"));
  m_pDefaultButton = FindSubControl(xml::key_butt_keydefalut);
  m_pApplyButton = FindSubControl(xml::key_butt_keysave);
  m_pCancelButton = FindSubControl(xml::key_butt_keycancel);
  m_pSaveButton = FindSubControl(xml::key_butt_prosave);
  m_pNoMacroLabel = FindSubControl(xml::keyset_macro_none_label);
  for (int i = 0; i < static_cast<int>(Combo::Count); ++i)
    m_pCombos[i] = static_cast<CComboUI*>(as(kComboNames[i], "Combo"));
  for (int i = 0; i < static_cast<int>(Edit::Count); ++i)
    m_pEdits[i] = static_cast<CEditUI*>(as(kEditRows[i].name, "Edit"));
}

CComboUI* CKeySetControlUI::ComboOf(Combo combo) {
  const int i = static_cast<int>(combo);
  if (m_pCombos[i] == nullptr) TraceMissing(kComboNames[i]);
  return m_pCombos[i];
}

CEditUI* CKeySetControlUI::EditOf(Edit edit) {
  const int i = static_cast<int>(edit);
  if (i < 0 || i >= static_cast<int>(Edit::Count)) return nullptr;
  if (m_pEdits[i] == nullptr) TraceMissing(kEditRows[i].name);
  return m_pEdits[i];
}

void CKeySetControlUI::SelectIn(Combo combo, int index) {
  if (CComboUI* c = ComboOf(combo)) c->SelectItem1(index >= 0 && index < c->GetCount() ? index : -1, false, false);
}

int CKeySetControlUI::CurrentIn(Combo combo) {
  CComboUI* c = ComboOf(combo);
  return c ? c->GetCurSel() : -1;
}

void CKeySetControlUI::SetEditText(Edit edit, const CDuiString& text) {
  if (CEditUI* e = EditOf(edit)) e->SetText(text);
}

CDuiString CKeySetControlUI::GetEditText(Edit edit) {
  CEditUI* e = EditOf(edit);
  return e ? e->GetText() : CDuiString();
}

int CKeySetControlUI::Number(Edit edit) { return ReadDecimal(GetEditText(edit)); }

void CKeySetControlUI::SetNumber(Edit edit, int value) { SetEditText(edit, Decimal(value)); }

// ---- Lists and set-up

void CKeySetControlUI::SetMacroList(const std::vector<CDuiString>& names) {
  CComboUI* combo = m_pCombos[static_cast<int>(Combo::Macro)];
  if (combo == nullptr) return;
  combo->RemoveAll();
  for (const CDuiString& name : names) AddMacroItem(name);
  combo->SelectItem1(-1, false, false);
  ShowMacroListState();
}

void CKeySetControlUI::AddMacroItem(const CDuiString& name) {
  CComboUI* combo = m_pCombos[static_cast<int>(Combo::Macro)];
  if (combo == nullptr) return;
  auto* item = new CListLabelElementUI;
  item->SetFixedHeight(kMacroItemHeight);
  item->SetText(name);
  combo->Add(item);
  ShowMacroListState();
}

void CKeySetControlUI::RemoveMacroItem(int index) {
  CComboUI* combo = m_pCombos[static_cast<int>(Combo::Macro)];
  if (combo == nullptr || index < 0 || index >= combo->GetCount()) return;
  combo->RemoveAt(index);
  ShowMacroListState();
}

void CKeySetControlUI::RenameMacroItem(int index, const CDuiString& name) {
  CComboUI* combo = m_pCombos[static_cast<int>(Combo::Macro)];
  if (combo == nullptr || index < 0 || index >= combo->GetCount() || name.IsEmpty()) return;
  combo->GetItemAt(index)->SetText(name);
}

int CKeySetControlUI::GetMacroCount() {
  CComboUI* combo = m_pCombos[static_cast<int>(Combo::Macro)];
  return combo ? combo->GetCount() : 0;
}

void CKeySetControlUI::ShowMacroListState() {
  const bool none = GetMacroCount() == 0;
  if (m_pNoMacroLabel) m_pNoMacroLabel->SetVisible(none);
  for (Combo combo : {Combo::Macro, Combo::Repeat})
    if (CComboUI* c = m_pCombos[static_cast<int>(combo)]) c->SetVisible(!none);
  if (none) ShowMacroCycle(false);
}

void CKeySetControlUI::SetDeviceType(int type) {
  m_nDeviceType = type;
  if (type != 1) return;
  CComboUI* functions = ComboOf(Combo::Function);
  if (functions == nullptr) return;
  for (int i = 0; i < functions->GetCount(); ++i) {
    for (int hidden : kMouseOnlyTypes)
      if (GetFunctionTypeAt(i) == hidden) functions->GetItemAt(i)->SetVisible(false);
  }
}

// ---- Assignment

void CKeySetControlUI::SetKeyAssignment(const KeyListEntry& entry) {
  m_current = entry.current;
  m_default = entry.defaults;
  ShowAssignment(m_current);
}

void CKeySetControlUI::ShowDefaultAssignment() { ShowAssignment(m_default); }

void CKeySetControlUI::ShowCurrentAssignment() { ShowAssignment(m_current); }

KeySettingInputs CKeySetControlUI::ReadInputs() {
  KeySettingInputs in;
  in.mouseKey = GetMouseKey();
  in.swingDirection = GetSwingDirection();
  in.wheelDirection = GetWheelDirection();
  in.dpi = GetDpiKey();
  in.media = GetMediaKey();
  in.system = GetSystemKey();
  in.macro = GetMacro();
  in.macroCount = GetMacroCount();
  in.repeatMode = GetMacroRepeatIndex();
  in.gun = GetGunKey();
  in.shortcut = GetShortcut();
  in.modifier = GetModifierOption();
  in.keyTextEmpty = GetKeyText().IsEmpty();
  for (int i = 0; i < static_cast<int>(Edit::Count); ++i)
    in.*kEditRows[i].field = Number(static_cast<Edit>(i));
  return in;
}

KeyListEntry CKeySetControlUI::GetKeySetting() {
  const int type = GetFunctionTypeAt(GetFunctionIndex());
  const KeySettingInputs read = ReadInputs();
  KeySettingInputs stored = read;
  m_current = EncodeKeySetting(type, stored, m_current, m_default);
  // A number the entry could not hold shows as what was stored.
  for (int i = 0; i < static_cast<int>(Edit::Count); ++i) {
    if (stored.*kEditRows[i].field != read.*kEditRows[i].field)
      SetNumber(static_cast<Edit>(i), stored.*kEditRows[i].field);
  }
  return {m_current, m_default};
}

void CKeySetControlUI::ShowInputs(int type, const KeySettingInputs& in) {
  switch (type) {
    case KEYFUNC_MOUSEKEY: SelectMouseKey(in.mouseKey); break;
    case KEYFUNC_MOUSESWING:
      SelectSwingDirection(in.swingDirection);
      SetNumber(Edit::SwingCount, in.swingCount);
      SetNumber(Edit::SwingDelay, in.swingDelay);
      SetNumber(Edit::SwingSpeed, in.swingSpeed);
      break;
    case KEYFUNC_MOUSEWHEEL:
      SelectWheelDirection(in.wheelDirection);
      SetNumber(Edit::WheelCount, in.wheelCount);
      SetNumber(Edit::WheelDelay, in.wheelDelay);
      SetNumber(Edit::WheelSpeed, in.wheelSpeed);
      break;
    case KEYFUNC_MOUSEDPI: SelectDpiKey(in.dpi); break;
    case KEYFUNC_MOUSEFIRE:
      SetNumber(Edit::FireInterval, in.fireInterval);
      SetNumber(Edit::FireCount, in.fireCount);
      break;
    case KEYFUNC_MEDIA: SelectMediaKey(in.media); break;
    case KEYFUNC_SYSTEM: SelectSystemKey(in.system); break;
    case KEYFUNC_GUNKEY: SelectGunKey(in.gun); break;
    case KEYFUNC_COMBOKEY: SelectShortcut(in.shortcut); break;
    default: break;
  }
}

void CKeySetControlUI::ShowAssignment(const KeyCodeEntry& entry) {
  const DecodedAssignment decoded = DecodeAssignment(entry, m_default, GetMacroCount());
  if (decoded.replaceCurrent) m_current = *decoded.replaceCurrent;
  ShowInputs(decoded.type, decoded.inputs);
  if (decoded.type == KEYFUNC_KEYBOARD) {
    SelectModifierOption(decoded.inputs.modifier);
    SetKeyText(decoded.keyTextId ? decoded.keyTextId : "");
  } else if (decoded.type == KEYFUNC_MACRO) {
    SelectMacro(decoded.inputs.macro);
    SelectMacroRepeat(decoded.inputs.repeatMode);
    if (decoded.setsRepeatCount) SetNumber(Edit::RepeatCount, decoded.inputs.repeatCount);
    ShowMacroCycle(decoded.showRepeatCount);
  }
  const int item = FindFunctionItem(decoded.type);
  if (item < 0) {
    ShowKeySetLayout(false);
    return;
  }
  ShowKeySetLayout(true);
  SelectFunctionItem(item);
  SelectFunctionPage(decoded.type);
}

void CKeySetControlUI::ShowChosenFunction(int type) {
  const DecodedAssignment decoded = DecodeAssignment(m_current, m_default, GetMacroCount());
  if (decoded.type == type) {
    ShowInputs(type, decoded.inputs);
    if (type == KEYFUNC_MACRO) {
      SelectMacro(decoded.inputs.macro);
      SelectMacroRepeat(decoded.inputs.repeatMode);
      if (decoded.setsRepeatCount) SetNumber(Edit::RepeatCount, decoded.inputs.repeatCount);
      ShowMacroCycle(decoded.showRepeatCount);
    }
    return;
  }
  const int combo = ListComboOf(type);
  if (combo >= 0) SelectIn(static_cast<Combo>(combo), 0);
  if (type == KEYFUNC_MACRO) {
    SelectMacroRepeat(0);
    ShowMacroCycle(false);
  }
}

bool CKeySetControlUI::CanStoreSetting() {
  const int combo = ListComboOf(GetFunctionTypeAt(GetFunctionIndex()));
  return combo < 0 || CurrentIn(static_cast<Combo>(combo)) >= 0;
}

void CKeySetControlUI::ResetInputs() {
  for (Combo combo : {Combo::MouseKey, Combo::Dpi, Combo::Media, Combo::System, Combo::Macro,
                      Combo::Repeat, Combo::Gun, Combo::Shortcut})
    SelectIn(combo, 0);
  SetEditText(Edit::FireInterval, "50");
  SetEditText(Edit::FireCount, "2");
  SetEditText(Edit::RepeatCount, "1");
}

// ---- Controls and pages

void CKeySetControlUI::ShowKeySetLayout(bool shown) {
  if (Bound(m_pLayout, xml::keyset_layout)) m_pLayout->SetVisible(shown);
}

void CKeySetControlUI::SelectFunctionItem(int index) { SelectIn(Combo::Function, index); }

int CKeySetControlUI::GetFunctionIndex() { return CurrentIn(Combo::Function); }

void CKeySetControlUI::SelectFunctionPage(int type) {
  if (Bound(m_pPages, xml::function_switch_tablayout) && type >= 0) m_pPages->SelectItem(type);
}

int CKeySetControlUI::FindFunctionItem(int type) {
  if (type < 0) return -1;
  CComboUI* functions = ComboOf(Combo::Function);
  const int count = functions ? functions->GetCount() : 0;
  for (int i = 0; i < count; ++i)
    if (GetFunctionTypeAt(i) == type) return i;
  return -1;
}

int CKeySetControlUI::GetFunctionTypeAt(int index) {
  CComboUI* functions = ComboOf(Combo::Function);
  if (functions == nullptr || index < 0 || index >= functions->GetCount()) return -1;
  const CDuiString& data = functions->GetItemAt(index)->GetUserData();
  return data.IsEmpty() ? -1 : ReadDecimal(data);
}

void CKeySetControlUI::SetKeyText(const CDuiString& textId) {
  m_keyTextId = textId;
  if (!Bound(m_pKeyTextEdit, xml::keyset_keyboard_text_edit)) return;
  if (textId.IsEmpty()) {
    m_pKeyTextEdit->SetText("");
    return;
  }
  // The hidden label turns the id into the language's text.
  CControlUI* label = Bound(FindSubControl(xml::text_test), xml::text_test);
  if (label == nullptr) return;
  label->SetText(textId);
  m_pKeyTextEdit->SetText(label->GetText());
}

CDuiString CKeySetControlUI::GetKeyText() {
  return Bound(m_pKeyTextEdit, xml::keyset_keyboard_text_edit) ? m_pKeyTextEdit->GetText()
                                                                : CDuiString();
}

int CKeySetControlUI::GetMacroRepeatIndex() { return CurrentIn(Combo::Repeat); }

void CKeySetControlUI::ShowMacroCycle(bool shown) {
  if (Bound(m_pMacroCycleLayout, xml::keyset_macro_cycle_layout))
    m_pMacroCycleLayout->SetVisible(shown);
}

void CKeySetControlUI::SelectModifierOption(int n) {
  for (int i = 0; i < kModifierOptions; ++i) {
    const CDuiString name = xml::key_ComBox_check_.Name(i);
    CControlUI* found = FindSubControl(name);
    auto* option = found ? static_cast<COptionUI*>(found->GetInterface("Option")) : nullptr;
    if (option == nullptr) {
      TraceMissing(xml::key_ComBox_check_.prefix);
      continue;
    }
    option->Selected(i == n, false);
  }
}

int CKeySetControlUI::GetModifierOption() {
  for (int i = 0; i < kModifierOptions; ++i) {
    CControlUI* found = FindSubControl(xml::key_ComBox_check_.Name(i));
    auto* option = found ? static_cast<COptionUI*>(found->GetInterface("Option")) : nullptr;
    if (option != nullptr && option->IsSelected()) return i;
  }
  return -1;
}

void CKeySetControlUI::EnableSaveButtons(bool enabled) {
  if (m_pApplyButton) m_pApplyButton->SetEnabled(enabled);
  if (m_pCancelButton) m_pCancelButton->SetEnabled(enabled);
  if (m_pSaveButton) m_pSaveButton->SetEnabled(enabled);
}
