// CMacroControlUI's hand-inserted mouse actions (button presses and
// releases from the row menu, moves from the move buttons) and the fixed
// delay they and fixed-wait recordings use.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "device/keys/MouseEventTable.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/MacroActionRow.h"
#include "platform/message/WindowMessages.h"
#include "skin/SkinContract.h"

using DuiLib::CDuiString;
using DuiLib::CListUI;

namespace {

namespace skinnames = skin::MacroControl_xml;

constexpr uint8_t kPressBit = 0x80;
constexpr uint8_t kForwardBit = 0x10;
constexpr uint8_t kBackBit = 0x08;
constexpr int kMinFixedDelay = 10;
constexpr int kMaxMoveDistance = 255;

// The move rows of MouseEventTable by variant: left, right, up, down, and
// the edit each one's distance comes from.
constexpr const char* kMoveEdits[] = {skinnames::mouse_x_left_edit, skinnames::mouse_x_right_edit,
                                      skinnames::mouse_y_up_edit, skinnames::mouse_y_down_edit};

// The MouseEventTable row of a button message (X buttons: variant 0 forward,
// 1 back) or of a move variant; -1 when there is none.
int InsertedRow(UINT message, int variant) {
  if (message == WM_MOUSEMOVE)
    return variant >= 0 && variant < 4 ? kMouseEventFirstMove + variant : -1;
  const bool xButton = message == WM_XBUTTONDOWN || message == WM_XBUTTONUP;
  for (int i = 0; i < kMouseEventFirstMove; ++i) {
    const MouseEventEntry& row = MouseEventTable[static_cast<size_t>(i)];
    if (row.message != message) continue;
    if (xButton && row.button != (variant == 0 ? kForwardBit : kBackBit)) continue;
    return i;
  }
  return -1;
}

// A typed distance as a signed decimal (nothing readable: 0), kept within a byte.
int MoveDistance(const CDuiString& text) {
  const long value = std::strtol(text.GetData(), nullptr, 10);
  if (value < 0) return 0;
  return value > kMaxMoveDistance ? kMaxMoveDistance : static_cast<int>(value);
}

}  // namespace

void CMacroControlUI::InsertMouseAction(UINT message, int variant) {
  const int tableRow = InsertedRow(message, variant);
  if (tableRow < 0) return;
  const MouseEventEntry& entry = MouseEventTable[static_cast<size_t>(tableRow)];
  int button = entry.button;
  if (message == WM_MOUSEMOVE) {
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(FindSubControl(kMoveEdits[variant]));
    button = MoveDistance(edit ? edit->GetText() : CDuiString());
  }

  CListUI* list = ActionList();
  if (list == nullptr || list->GetCount() >= kMacroActionWarning) return;
  const int selected = list->GetCurSel() < 0 ? 0 : list->GetCurSel();
  const int count = list->GetCount();

  Json::Value event(Json::objectValue);
  event["Action"] = (entry.action & kPressBit) != 0 ? "down" : "up";
  event["Button"] = button;
  event["Type"] = entry.action & ~kPressBit;
  event["Delay"] = std::to_string(m_FixedDelay);

  list->SelectItem(-1, false, false);
  DuiLib::CListContainerElementUI* row =
      InsertActionRow(*list, count == 0 ? 0 : selected + 1, m_pManager);
  FillActionRow(*row, event, ActionText(event));
  if (auto* key = dynamic_cast<DuiLib::CLabelUI*>(row->GetItemAt(0)))
    key->SetText(MouseEventNames[static_cast<size_t>(tableRow)]);
  // In a list that was empty there is no row at selected + 1: nothing is selected.
  list->SelectItem(selected + 1, false);
  list->LineDown();
}

void CMacroControlUI::InsertLeftDown() { InsertMouseAction(WM_LBUTTONDOWN, 0); }
void CMacroControlUI::InsertLeftUp() { InsertMouseAction(WM_LBUTTONUP, 0); }
void CMacroControlUI::InsertRightDown() { InsertMouseAction(WM_RBUTTONDOWN, 0); }
void CMacroControlUI::InsertRightUp() { InsertMouseAction(WM_RBUTTONUP, 0); }
void CMacroControlUI::InsertMiddleDown() { InsertMouseAction(WM_MBUTTONDOWN, 0); }
void CMacroControlUI::InsertMiddleUp() { InsertMouseAction(WM_MBUTTONUP, 0); }
void CMacroControlUI::InsertForwardDown() { InsertMouseAction(WM_XBUTTONDOWN, 0); }
void CMacroControlUI::InsertForwardUp() { InsertMouseAction(WM_XBUTTONUP, 0); }
void CMacroControlUI::InsertBackDown() { InsertMouseAction(WM_XBUTTONDOWN, 1); }
void CMacroControlUI::InsertBackUp() { InsertMouseAction(WM_XBUTTONUP, 1); }
void CMacroControlUI::InsertMouseMoveX(bool left) { InsertMouseAction(WM_MOUSEMOVE, left ? 0 : 1); }
void CMacroControlUI::InsertMouseMoveY(bool up) { InsertMouseAction(WM_MOUSEMOVE, up ? 2 : 3); }

bool CMacroControlUI::IsFixedDelayChecked() {
  auto* check = dynamic_cast<DuiLib::COptionUI*>(FindSubControl(skinnames::macro_check_time));
  return check != nullptr && check->IsSelected();
}

void CMacroControlUI::ReadFixedDelay() {
  auto* edit = dynamic_cast<DuiLib::CEditUI*>(FindSubControl(skinnames::macro_fixed_time_edit));
  if (edit == nullptr) return;
  // Unsigned: a minus sign or an overflow reads as a very large value.
  errno = 0;
  unsigned long value = std::strtoul(edit->GetText().GetData(), nullptr, 10);
  if (errno == ERANGE) value = ULONG_MAX;
  if (value == static_cast<unsigned long>(m_FixedDelay)) return;  // the text stays as typed
  if (value > kMaxMacroDelay) {
    value = kMaxMacroDelay;
  } else if (value < kMinFixedDelay) {
    value = kMinFixedDelay;
    ShowMessage("message_text_31");
  }
  edit->SetText(CDuiString(std::to_string(value)));
  m_FixedDelay = static_cast<int>(value);
}
