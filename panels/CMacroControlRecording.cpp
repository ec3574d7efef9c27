// CMacroControlUI while a macro is recorded: each key or mouse-button event
// of the input hook becomes one action row, appended, inserted before or
// after the selected row, or put into the selected row; the waits between
// events are measured, fixed or left out.
#include <cstdio>
#include <string>
#include <utility>

#include "controls/CRedioMacroButtonUI.h"
#include "device/keys/KeyboardKeyTable.h"
#include "device/keys/MouseEventTable.h"
#include "device/keys/ScanCodeTable.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/window/CWindowWnd.h"
#include "panels/CMacroControlUI.h"
#include "panels/MacroActionRow.h"
#include "platform/clock/Clock.h"
#include "platform/message/WindowMessages.h"
#include "skin/SkinContract.h"
#include "storage/JsonReader.h"

using DuiLib::CDuiString;
using DuiLib::CListContainerElementUI;
using DuiLib::CListUI;

namespace {

namespace skinnames = skin::MacroControl_xml;

constexpr int kMeasuredWaits = 1;
constexpr int kFixedWait = 2;
constexpr UINT kScrollDelayMs = 50;
constexpr int kKeyType = 10;
constexpr int kModifierType = 9;
constexpr uint8_t kPressBit = 0x80;
// The mouse-data high word of the X buttons.
constexpr WORD kForwardButton = 2;
constexpr WORD kBackButton = 1;
constexpr uint8_t kForwardBit = 0x10;
constexpr uint8_t kBackBit = 0x08;
// MouseEventTable rows 0-9 are the buttons a recording takes.
constexpr int kRecordedMouseRows = 10;
// Enough for a click that opens a drop-down and the pick in it.
constexpr size_t kKeptLeftPresses = 8;

constexpr char kKeyboardStyle[] = "macro_label_keyboard_style";
constexpr char kMouseStyle[] = "macro_label_mouse_style";

struct KeyGuard {
  uint32_t scanCode = 0;
  bool extended = false;
  bool operator==(const KeyGuard&) const = default;
};

// One guard per handler (append, before, after, replace), kept for the life
// of the process and shared by the keyboard's and the mouse's panel.
struct RepeatGuards {
  KeyGuard keys[4];
  WPARAM mouse[4] = {};
};

RepeatGuards& Guards() {
  static RepeatGuards guards;
  return guards;
}

}  // namespace

struct CMacroControlUI::RecordedAction {
  int button = 0;
  int type = 0;
  bool press = false;
  const char* nameId = "";
  const char* keyStyle = kKeyboardStyle;
};

void CMacroControlUI::ResetRepeatGuardsForTests() { Guards() = RepeatGuards{}; }

void CMacroControlUI::StartRecording(int timeMode, int /*hookMode*/) {
  m_MacroRedioTime = timeMode;
  m_LastEventTick = platform::GetTickCount();
  if (timeMode == kFixedWait) ReadFixedDelay();
  m_leftPresses.clear();
  SetRecordingUi(false);
}

void CMacroControlUI::StopRecording() { SetRecordingUi(true); }

void CMacroControlUI::DropLeavingClick(CControlUI* control) {
  const std::vector<LeftPress> presses = std::exchange(m_leftPresses, {});
  CListUI* list = ActionList();
  if (list == nullptr) return;
  // The newest press on the control; mouse rows after it were made in the
  // drop-down that press opened.
  for (auto press = presses.rbegin(); press != presses.rend(); ++press) {
    if (!IsOnControl(control, press->x, press->y)) continue;
    while (list->GetCount() > press->rowsBefore) list->RemoveAt(list->GetCount() - 1);
    return;
  }
}

void CMacroControlUI::RecordKeyEvent(WPARAM message, KBDLLHOOKSTRUCT record) {
  RecordKey(Placement::Append, message, record);
}
void CMacroControlUI::RecordKeyEventBefore(WPARAM message, KBDLLHOOKSTRUCT record) {
  RecordKey(Placement::Before, message, record);
}
void CMacroControlUI::RecordKeyEventAfter(WPARAM message, KBDLLHOOKSTRUCT record) {
  RecordKey(Placement::After, message, record);
}
void CMacroControlUI::RecordKeyEventReplace(WPARAM message, KBDLLHOOKSTRUCT record) {
  RecordKey(Placement::Replace, message, record);
}
void CMacroControlUI::RecordMouseEvent(WPARAM message, MOUSEHOOKSTRUCTEX record) {
  RecordMouse(Placement::Append, message, record);
}
void CMacroControlUI::RecordMouseEventBefore(WPARAM message, MOUSEHOOKSTRUCTEX record) {
  RecordMouse(Placement::Before, message, record);
}
void CMacroControlUI::RecordMouseEventAfter(WPARAM message, MOUSEHOOKSTRUCTEX record) {
  RecordMouse(Placement::After, message, record);
}
void CMacroControlUI::RecordMouseEventReplace(WPARAM message, MOUSEHOOKSTRUCTEX record) {
  RecordMouse(Placement::Replace, message, record);
}

std::optional<std::pair<int, Json::Value>> CMacroControlUI::SelectedAction() {
  CListUI* list = ActionList();
  if (list == nullptr || list->GetCurSel() < 0) return std::nullopt;
  const int selected = list->GetCurSel();
  CControlUI* row = list->GetItemAt(selected);
  std::optional<Json::Value> action = ParseJsonText(row->GetUserData().view());
  if (!action || !action->isObject()) return std::nullopt;
  return std::make_pair(selected, std::move(*action));
}

void CMacroControlUI::RecordKey(Placement placement, WPARAM message,
                                const KBDLLHOOKSTRUCT& record) {
  std::optional<std::pair<int, Json::Value>> replaced;
  if (placement == Placement::Replace && !(replaced = SelectedAction())) return;

  // A held key repeats its press: only the first one after a release counts.
  KeyGuard& guard = Guards().keys[static_cast<int>(placement)];
  const KeyGuard key{record.scanCode, (record.flags & LLKHF_EXTENDED) != 0};
  const bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (press) {
    if (key == guard) return;
    guard = key;
  } else if (key == guard) {
    guard = KeyGuard{};
  }
  const int row = FindScanCodeRow(key.scanCode, key.extended);
  if (row < 0) return;

  const KeyCodeEntry& entry = KeyboardKeyTable[static_cast<size_t>(row)];
  RecordedAction action;
  const int code = entry.code & 0xFF;
  action.button = code != 0 ? code : entry.value;
  action.type = code != 0 ? kKeyType : kModifierType;
  action.press = press;
  action.nameId = KeyboardKeyNames[static_cast<size_t>(row)];
  action.keyStyle = kKeyboardStyle;
  if (replaced) {
    ReplaceSelectedRow(replaced->first, std::move(replaced->second), action);
    return;
  }
  m_leftPresses.clear();  // what was typed stays whatever is clicked next
  AddRecordedRow(placement, action);
}

void CMacroControlUI::RecordMouse(Placement placement, WPARAM message,
                                  const MOUSEHOOKSTRUCTEX& record) {
  std::optional<std::pair<int, Json::Value>> replaced;
  if (placement == Placement::Replace && !(replaced = SelectedAction())) return;

  const WORD xButton = HIWORD(record.mouseData);
  int row = -1;
  for (int i = 0; i < kRecordedMouseRows && row < 0; ++i) {
    const MouseEventEntry& candidate = MouseEventTable[static_cast<size_t>(i)];
    if (candidate.message != message) continue;
    if (message == WM_XBUTTONDOWN || message == WM_XBUTTONUP) {
      const uint8_t bit = xButton == kForwardButton ? kForwardBit
                          : xButton == kBackButton  ? kBackBit
                                                    : 0;
      if (candidate.button != bit) continue;
    }
    row = i;
  }
  if (row < 0) return;
  // Kept even when the guard drops the press (the release of a click that
  // ended the last recording never reached it): its release is still the
  // click's, to go with it if the click ends this recording.
  if (message == WM_LBUTTONDOWN && placement == Placement::Append) {
    if (const CListUI* list = ActionList()) {
      if (m_leftPresses.size() == kKeptLeftPresses) m_leftPresses.erase(m_leftPresses.begin());
      m_leftPresses.push_back({record.pt.x, record.pt.y, list->GetCount()});
    }
  }
  // The two X buttons share their messages: a press of one right after a
  // press of the other counts as a repeat.
  WPARAM& guard = Guards().mouse[static_cast<int>(placement)];
  if (guard == message) return;
  guard = message;
  // The click that ends the recording is not part of it.
  if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) &&
      IsOnStopButton(record.pt.x, record.pt.y))
    return;

  const MouseEventEntry& entry = MouseEventTable[static_cast<size_t>(row)];
  RecordedAction action;
  action.button = entry.button;
  action.type = entry.action & ~kPressBit;
  action.press = (entry.action & kPressBit) != 0;
  action.nameId = MouseEventNames[static_cast<size_t>(row)];
  action.keyStyle = kMouseStyle;
  if (replaced)
    ReplaceSelectedRow(replaced->first, std::move(replaced->second), action);
  else
    AddRecordedRow(placement, action);
}

bool CMacroControlUI::IsOnStopButton(int x, int y) {
  return IsOnControl(FindSubControl(skinnames::macro_btn_stopredio), x, y);
}

bool CMacroControlUI::IsOnControl(CControlUI* control, int x, int y) {
  if (control == nullptr || control->GetManager() == nullptr) return false;
  const DuiLib::RECT pos = control->GetPos();
  DuiLib::POINT topLeft{pos.left, pos.top};
  DuiLib::POINT bottomRight{pos.right, pos.bottom};
  const HWND window = control->GetManager()->GetPaintWindow();
  if (!DuiLib::ClientToScreen(window, topLeft) || !DuiLib::ClientToScreen(window, bottomRight))
    return false;
  return x >= topLeft.x && x < bottomRight.x && y >= topLeft.y && y < bottomRight.y;
}

uint32_t CMacroControlUI::NextRecordedDelay() {
  if (m_MacroRedioTime == kFixedWait) return static_cast<uint32_t>(m_FixedDelay);
  if (m_MacroRedioTime != kMeasuredWaits) return 0;
  // Unsigned, so a wrap of the 32-bit tick count still gives the time passed.
  const uint32_t now = platform::GetTickCount();
  const uint32_t delay = now - m_LastEventTick;
  m_LastEventTick = now;
  return delay >= kMaxMacroDelay ? kMaxMacroDelay : delay;
}

void CMacroControlUI::AddRecordedRow(Placement placement, const RecordedAction& action) {
  CListUI* list = ActionList();
  if (list == nullptr || list->GetCount() >= kMacroActionWarning) return;
  const int count = list->GetCount();
  const int selected = list->GetCurSel();
  int index = count;
  if (placement != Placement::Append) {
    if (selected < 0) return;
    index = placement == Placement::Before ? selected : selected + 1;
  }
  const bool first = index == 0;
  const int previous = index - 1;  // the row whose wait this event ends

  const uint32_t delay = NextRecordedDelay();
  Json::Value event(Json::objectValue);
  event["Action"] = action.press ? "down" : "up";
  event["Button"] = action.button;
  event["Type"] = action.type;
  if (first)
    event["Delay"] = 0;
  else
    event["Delay"] = m_MacroRedioTime == kFixedWait ? std::to_string(m_FixedDelay) : "0";

  CListContainerElementUI* row = InsertActionRow(*list, index, m_pManager);
  FillActionRow(*row, event, ActionText(event));
  if (auto* key = dynamic_cast<DuiLib::CLabelUI*>(row->GetItemAt(0))) key->SetText(action.nameId);

  if (!first && m_EventRecorded) {
    // The wait before this event is kept on the action before it.
    if (auto* before = dynamic_cast<CListContainerElementUI*>(list->GetItemAt(previous))) {
      const std::string text = std::to_string(delay);
      if (auto* edit = dynamic_cast<DuiLib::CEditUI*>(before->GetItemAt(2)))
        edit->SetText(CDuiString(text));
      std::optional<Json::Value> stored = ParseJsonText(before->GetUserData().view());
      if (stored && stored->isObject()) {
        (*stored)["Delay"] = text;
        before->SetUserData(ActionText(*stored));
      }
    }
  }
  m_EventRecorded = 1;

  if (placement == Placement::Before)
    list->SelectItem(selected + 1, false);  // the row that was selected
  else
    list->SelectItemActivate(index);
  if (m_pManager != nullptr) m_pManager->SetTimer(this, kScrollTimerId, kScrollDelayMs);
}

void CMacroControlUI::ReplaceSelectedRow(int selected, Json::Value action,
                                         const RecordedAction& recorded) {
  CListUI* list = ActionList();
  auto* row = list ? dynamic_cast<CListContainerElementUI*>(list->GetItemAt(selected)) : nullptr;
  if (row == nullptr) return;
  // The row keeps its press or release and its delay (as the edit shows it).
  auto* delayEdit = dynamic_cast<DuiLib::CEditUI*>(row->GetItemAt(2));
  const CDuiString delayText = delayEdit ? delayEdit->GetText() : CDuiString();
  action["Button"] = recorded.button;
  action["Type"] = recorded.type;
  FillActionRow(*row, action, ActionText(action));
  if (auto* key = dynamic_cast<DuiLib::CLabelUI*>(row->GetItemAt(0)))
    key->SetText(recorded.nameId);
  if (delayEdit) delayEdit->SetText(delayText);
}

void CMacroControlUI::SetRecordingUi(bool enabled) {
  if (auto* names = dynamic_cast<DuiLib::CContainerUI*>(FindSubControl(skinnames::macro_name_tab))) {
    names->SetMouseEnabled(enabled);
    names->SetMouseChildEnabled(enabled);
  }
  for (const char* name : {skinnames::macro_tab_macroaction_edit, skinnames::macro_tab_macrodelay_edit})
    if (CControlUI* control = FindSubControl(name)) control->SetEnabled(enabled);
  if (CListUI* list = ActionList()) {
    list->SetMouseEnabled(enabled);
    list->SetMouseChildEnabled(enabled);
  }
  if (CControlUI* start = FindSubControl(skinnames::macro_btn_starredio)) start->SetVisible(enabled);
  // The button shown while recording pulses.
  if (CControlUI* stop = FindSubControl(skinnames::macro_btn_stopredio)) {
    stop->SetVisible(!enabled);
    if (auto* record = dynamic_cast<DuiLib::CRedioMacroButtonUI*>(stop)) record->SetPulsing(!enabled);
  }
}
