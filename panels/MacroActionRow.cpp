#include "panels/MacroActionRow.h"

#include "device/keys/KeyboardKeyTable.h"
#include "device/keys/MouseEventTable.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "skin/SkinContract.h"
#include "storage/JsonAccess.h"
#include "platform/json/JsonStyledWriter.h"
#include "storage/MacroFiles.h"

using DuiLib::CDuiString;

namespace {

constexpr const char* kKeyboardStyle = skin::styles::macro_label_keyboard_style;
constexpr const char* kMouseStyle = skin::styles::macro_label_mouse_style;
constexpr const char* kDownStyle = skin::styles::macro_label_down_style;
constexpr const char* kUpStyle = skin::styles::macro_label_up_style;
constexpr const char* kTextStyle = skin::styles::macro_label_text_style;

constexpr int kKeyType = 10;
constexpr int kModifierType = 9;
constexpr int kButtonType = 1;
constexpr int kMoveXType = 4;
constexpr int kMoveYType = 5;
constexpr int kKeyboardGroup = 0x20;
constexpr int kFirstKeyRow = 8;
constexpr int kModifierRows = 8;

constexpr int kRowHeight = 30;
constexpr int kDelayHeight = 25;
constexpr DWORD kDelayBackground = 0xFF444444;
constexpr UINT kDelayDigits = 6;

const char* KeyName(int button) {
  for (int i = kFirstKeyRow; i < kKeyboardKeyCount; ++i) {
    const KeyCodeEntry& row = KeyboardKeyTable[static_cast<size_t>(i)];
    if (row.group == kKeyboardGroup && row.value == 0 && (row.code & 0xFF) == button)
      return KeyboardKeyNames[static_cast<size_t>(i)];
  }
  return "";
}

const char* ModifierName(int button) {
  for (int i = 0; i < kModifierRows; ++i) {
    const KeyCodeEntry& row = KeyboardKeyTable[static_cast<size_t>(i)];
    if (row.group == kKeyboardGroup && (row.code & 0xFF) == 0 && row.value == button)
      return KeyboardKeyNames[static_cast<size_t>(i)];
  }
  return "";
}

const char* ButtonName(int button) {
  for (int i = 0; i < kMouseEventFirstMove; ++i)
    if (MouseEventTable[static_cast<size_t>(i)].button == button)
      return MouseEventNames[static_cast<size_t>(i)];
  return "";
}

const char* MoveName(int type, bool down) {
  const int action = type + (down ? 0x80 : 0);
  for (int i = kMouseEventFirstMove; i <= kMouseEventCount - 2; ++i)
    if (MouseEventTable[static_cast<size_t>(i)].action == action)
      return MouseEventNames[static_cast<size_t>(i)];
  return "";
}

void ApplyStyle(DuiLib::CControlUI& control, const char* style) {
  if (*style == '\0' || control.GetManager() == nullptr) return;
  control.ApplyAttributeList(control.GetManager()->GetStyle(style));
}

}  // namespace

MacroRowLabels LabelsOf(int type, int button, bool down) {
  MacroRowLabels labels;
  const char* pressStyle = down ? kDownStyle : kUpStyle;
  switch (type) {
    case kKeyType:
      return {kKeyboardStyle, KeyName(button), pressStyle, {}};
    case kModifierType:
      return {kKeyboardStyle, ModifierName(button), pressStyle, {}};
    case kButtonType:
      return {kMouseStyle, ButtonName(button), pressStyle, {}};
    case kMoveXType:
    case kMoveYType:
      return {kMouseStyle, MoveName(type, down), kTextStyle, std::to_string(button)};
    case 2:
    case 3:
      return {kMouseStyle, "", kTextStyle, {}};
    default:
      labels.actionStyle = pressStyle;
      return labels;
  }
}

DuiLib::CListContainerElementUI* InsertActionRow(DuiLib::CListUI& list, int index,
                                                 DuiLib::CPaintManagerUI* manager) {
  auto* row = new DuiLib::CListContainerElementUI;
  row->SetName(kMacroActionRowName);
  if (index < 0 || index > list.GetCount()) index = list.GetCount();
  list.AddAt(row, index);
  row->SetChildVAlign(DuiLib::DT_VCENTER);
  row->SetFixedHeight(kRowHeight);
  row->SetManager(manager, row->GetParent(), false);
  auto* edit = new DuiLib::CEditUI;
  edit->SetName(kMacroDelayEditName);
  row->Add(new DuiLib::CLabelUI);
  row->Add(new DuiLib::CLabelUI);
  row->Add(edit);
  return row;
}

void FillActionRow(DuiLib::CListContainerElementUI& row, const Json::Value& action,
                   const CDuiString& userData) {
  auto* key = dynamic_cast<DuiLib::CLabelUI*>(row.GetItemAt(0));
  auto* press = dynamic_cast<DuiLib::CLabelUI*>(row.GetItemAt(1));
  auto* delay = dynamic_cast<DuiLib::CEditUI*>(row.GetItemAt(2));
  const MacroRowLabels labels = LabelsOf(JsonInt(action, "Type"), JsonInt(action, "Button"),
                                         JsonString(action, "Action") == "down");
  if (key != nullptr) {
    ApplyStyle(*key, labels.keyStyle);
    key->SetText(labels.keyText);
  }
  if (press != nullptr) {
    ApplyStyle(*press, labels.actionStyle);
    press->SetText(CDuiString(labels.actionText));
  }
  if (delay != nullptr) {
    ApplyStyle(*delay, kTextStyle);
    delay->SetBkColor(kDelayBackground);
    delay->SetFixedHeight(kDelayHeight);
    delay->SetMaxChar(kDelayDigits);
    delay->SetNumberOnly(true);
    delay->SetMaxNumber(kMaxMacroDelay);
    delay->SetMinNumber(0);
    delay->SetText(CDuiString(std::to_string(ReadMacroDelay(JsonMember(action, "Delay")))));
  }
  row.SetUserData(userData);
}

CDuiString ActionText(const Json::Value& action) { return CDuiString(WriteStyledJson(action)); }
