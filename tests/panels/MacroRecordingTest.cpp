// The macro panel's recording handlers and hand insertions: the waits each
// record-time mode stores (on the fake clock), the repeat guards, where each
// handler puts its row, the 250-action limit, and the fixed delay's range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CRedioMacroButtonUI.h"
#include "platform/message/WindowMessages.h"
#include "tests/panels/MacroPanelFixture.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TempFolder.h"

using namespace DuiLib;
using macrotest::MacroPanel;
using Strings = std::vector<std::string>;

namespace {

constexpr DWORD kScanA = 0x1E, kScanB = 0x30, kScanLShift = 0x2A;
using KeyHandler = void (CMacroControlUI::*)(WPARAM, KBDLLHOOKSTRUCT);
using MouseHandler = void (CMacroControlUI::*)(WPARAM, MOUSEHOOKSTRUCTEX);

KBDLLHOOKSTRUCT Key(DWORD scanCode, bool extended = false) {
  KBDLLHOOKSTRUCT record;
  record.scanCode = scanCode;
  record.flags = extended ? LLKHF_EXTENDED : 0;
  return record;
}

MOUSEHOOKSTRUCTEX Button(WORD xButton = 0) {
  MOUSEHOOKSTRUCTEX record;
  record.mouseData = static_cast<DWORD>(xButton) << 16;
  return record;
}

class MacroRecordingTest : public testing::Test {
 protected:
  void SetUp() override { CMacroControlUI::ResetRepeatGuardsForTests(); }

  // A panel over a macro of n actions ("A down", delay 5), selected.
  MacroPanel& Open(int actions) {
    macrotest::WriteMacro(folder.str(), actions);
    panel_.reset();
    panel_ = std::make_unique<MacroPanel>(folder.str());
    panel_->SelectMacro(0);
    return *panel_;
  }
  static void Keys(MacroPanel& p, KeyHandler handler,
                   std::initializer_list<std::pair<UINT, DWORD>> events) {
    for (const auto& [message, scan] : events) (p.panel->*handler)(message, Key(scan));
  }

  testsupport::FakeClockScope clock;
  testsupport::TempFolder folder;
  std::unique_ptr<MacroPanel> panel_;
};

TEST_F(MacroRecordingTest, EachRecordTimeModeStoresItsWaits) {
  struct Case {
    const char* name;
    int mode;
    uint64_t startMs;
    std::vector<uint64_t> eventsAfterStart;
    std::vector<Strings> delaysAfterEachEvent;
  };
  const uint64_t beforeWrap = (uint64_t{1} << 32) - 100;
  const Case cases[] = {
      {"measured", 1, 1'000'000, {10, 130, 380}, {{"0"}, {"120", "0"}, {"120", "250", "0"}}},
      {"fixed 50", 2, 1'000'000, {10, 130, 380}, {{"0"}, {"50", "50"}, {"50", "50", "50"}}},
      {"none", 3, 1'000'000, {10, 130, 380}, {{"0"}, {"0", "0"}, {"0", "0", "0"}}},
      {"a 70 s wait", 1, 1'000'000, {0, 70'000}, {{"0"}, {"65535", "0"}}},
      {"across the tick wrap", 1, beforeWrap, {50, 250}, {{"0"}, {"200", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMacroControlUI::ResetRepeatGuardsForTests();
    testsupport::FakeClockScope caseClock(c.startMs);
    MacroPanel& p = Open(0);
    p.panel->StartRecording(c.mode, 4);
    for (size_t i = 0; i < c.eventsAfterStart.size(); ++i) {
      caseClock.Advance(c.eventsAfterStart[i] - (i ? c.eventsAfterStart[i - 1] : 0));
      p.panel->RecordKeyEvent(i % 2 ? WM_KEYUP : WM_KEYDOWN, Key(kScanA));
      EXPECT_EQ(p.Delays(), c.delaysAfterEachEvent[i]) << "after event " << i;
    }
    // The rows' actions carry what the edits show; the first one's own
    // delay is the number 0, every later one a text.
    for (int i = 0; i < p.Actions()->GetCount(); ++i)
      EXPECT_EQ(JsonString(p.Action(i), "Delay"), p.Delays()[static_cast<size_t>(i)]) << i;
    panel_.reset();
  }
}

TEST_F(MacroRecordingTest, TheFirstRowsOwnDelayIsTheNumberZeroAndLaterOnesText) {
  MacroPanel& p = Open(0);
  p.panel->StartRecording(2, 4);
  Keys(p, &CMacroControlUI::RecordKeyEvent, {{WM_KEYDOWN, kScanA}});
  EXPECT_TRUE(p.Action(0)["Delay"].isInt());
  Keys(p, &CMacroControlUI::RecordKeyEvent, {{WM_KEYUP, kScanA}});
  EXPECT_EQ(p.Action(1)["Delay"], Json::Value("50"));
  EXPECT_EQ(p.Action(0)["Delay"], Json::Value("50"));
}

TEST_F(MacroRecordingTest, TheFirstEventBehindExistingRowsEndsTheLastRowsWait) {
  MacroPanel& p = Open(2);
  p.panel->StartRecording(1, 4);
  clock.Advance(300);
  Keys(p, &CMacroControlUI::RecordKeyEvent, {{WM_KEYDOWN, kScanB}});
  EXPECT_EQ(p.Delays(), (Strings{"5", "300", "0"}));
  EXPECT_EQ(p.Action(1)["Delay"], Json::Value("300"));
}

TEST_F(MacroRecordingTest, RepeatGuardsDropRepeatsAndOutliveARecording) {
  MacroPanel& p = Open(0);
  p.panel->StartRecording(3, 4);
  // Held A: one press, one release, however often the press repeats.
  Keys(p, &CMacroControlUI::RecordKeyEvent,
       {{WM_KEYDOWN, kScanA}, {WM_KEYDOWN, kScanA}, {WM_KEYDOWN, kScanA}, {WM_KEYUP, kScanA}});
  EXPECT_EQ(p.Rows(), (Strings{"keyboard_key_A down 4", "keyboard_key_A up 4"}));

  // A held while B goes down and up: A's next repeat counts once more.
  p.panel->DeleteAllActions();
  Keys(p, &CMacroControlUI::RecordKeyEvent, {{WM_KEYDOWN, kScanA},
                                          {WM_KEYDOWN, kScanA},
                                          {WM_KEYDOWN, kScanB},
                                          {WM_KEYUP, kScanB},
                                          {WM_KEYDOWN, kScanA},
                                          {WM_KEYDOWN, kScanA},
                                          {WM_KEYUP, kScanA}});
  EXPECT_EQ(p.Rows(), (Strings{"keyboard_key_A down 4", "keyboard_key_B down 5",
                               "keyboard_key_B up 5", "keyboard_key_A down 4",
                               "keyboard_key_A up 4"}));

  // Still held when the recording stops: the next recording loses its first press.
  p.panel->DeleteAllActions();
  Keys(p, &CMacroControlUI::RecordKeyEvent, {{WM_SYSKEYDOWN, kScanLShift}});
  p.panel->StopRecording();
  p.panel->StartRecording(3, 4);
  Keys(p, &CMacroControlUI::RecordKeyEvent, {{WM_KEYDOWN, kScanLShift}, {WM_KEYUP, kScanLShift}});
  EXPECT_EQ(p.Rows(), (Strings{"keyboard_key_LShift down 2", "keyboard_key_LShift up 2"}));
  EXPECT_EQ(JsonInt(p.Action(0), "Type"), 9);

  // Each handler keeps its own guard: a press held for append is new to after.
  p.Actions()->SelectItem(1, false);
  Keys(p, &CMacroControlUI::RecordKeyEvent, {{WM_KEYDOWN, kScanB}});
  Keys(p, &CMacroControlUI::RecordKeyEventAfter, {{WM_KEYDOWN, kScanB}});
  EXPECT_EQ(p.Actions()->GetCount(), 4);
}

TEST_F(MacroRecordingTest, EventsTheTablesLackAndRepeatedMouseMessagesAreDropped) {
  MacroPanel& p = Open(0);
  p.panel->StartRecording(3, 4);
  CMacroControlUI& panel = *p.panel;
  panel.RecordKeyEvent(WM_KEYDOWN, Key(0x22, true));  // play/pause: no row
  panel.RecordKeyEvent(WM_KEYDOWN, Key(kScanA, true));  // A has no extended twin
  panel.RecordMouseEvent(0x020A, Button());             // the wheel
  panel.RecordMouseEvent(WM_XBUTTONDOWN, Button(3));    // neither X button
  EXPECT_EQ(p.Actions()->GetCount(), 0);

  panel.RecordMouseEvent(WM_XBUTTONDOWN, Button(XBUTTON1));
  panel.RecordMouseEvent(WM_XBUTTONDOWN, Button(XBUTTON2));  // same message: a repeat
  panel.RecordMouseEvent(WM_XBUTTONUP, Button(XBUTTON2));
  panel.RecordMouseEvent(WM_RBUTTONDOWN, Button());
  panel.RecordMouseEvent(WM_RBUTTONDOWN, Button());
  panel.RecordMouseEvent(WM_MBUTTONUP, Button());
  EXPECT_EQ(p.Rows(), (Strings{"mouse_key_back down 8", "mouse_key_forward up 16",
                               "mouse_key_right down 2", "mouse_key_middle up 4"}));
  EXPECT_EQ(JsonInt(p.Action(0), "Type"), 1);
}

TEST_F(MacroRecordingTest, EachHandlerPlacesItsRowAndSelection) {
  enum Handler { Append, Before, After, Replace };
  struct Case {
    const char* name;
    Handler handler;
    int rows;
    int selected;
    Strings delays;  // after one event 100 ms into a measured recording
    int selectedAfter;
    bool timer;
    int changedRow;  // the row that now runs B, or -1
  };
  const Case cases[] = {
      {"append to an empty list", Append, 0, -1, {"0"}, 0, true, 0},
      {"append", Append, 3, -1, {"5", "5", "100", "0"}, 3, true, 3},
      {"before the first row", Before, 3, 0, {"0", "5", "5", "5"}, 1, true, 0},
      {"before row 2", Before, 3, 2, {"5", "100", "0", "5"}, 3, true, 2},
      {"before, nothing selected", Before, 3, -1, {"5", "5", "5"}, -1, false, -1},
      {"after row 1", After, 3, 1, {"5", "100", "0", "5"}, 2, true, 2},
      {"after the last row", After, 3, 2, {"5", "5", "100", "0"}, 3, true, 3},
      {"after, nothing selected", After, 3, -1, {"5", "5", "5"}, -1, false, -1},
      {"replace row 1", Replace, 3, 1, {"5", "5", "5"}, 1, false, 1},
      {"replace, nothing selected", Replace, 3, -1, {"5", "5", "5"}, -1, false, -1},
  };
  const KeyHandler handlers[] = {&CMacroControlUI::RecordKeyEvent,
                                 &CMacroControlUI::RecordKeyEventBefore,
                                 &CMacroControlUI::RecordKeyEventAfter,
                                 &CMacroControlUI::RecordKeyEventReplace};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMacroControlUI::ResetRepeatGuardsForTests();
    MacroPanel& p = Open(c.rows);
    p.Actions()->SelectItem(c.selected, false);
    p.panel->StartRecording(1, 4);
    clock.Advance(100);
    Keys(p, handlers[c.handler], {{WM_KEYDOWN, kScanB}});
    EXPECT_EQ(p.Delays(), c.delays);
    EXPECT_EQ(p.Actions()->GetCurSel(), c.selectedAfter);
    EXPECT_EQ(p.manager.HasTimer(p.panel, CMacroControlUI::kScrollTimerId), c.timer);
    for (int i = 0; i < p.Actions()->GetCount(); ++i)
      EXPECT_EQ(JsonInt(p.Action(i), "Button") == 5, i == c.changedRow) << "row " << i;
    if (c.timer) {
      clock.Advance(50);
      EXPECT_FALSE(p.manager.HasTimer(p.panel, CMacroControlUI::kScrollTimerId));
    }
    panel_.reset();
  }
}

TEST_F(MacroRecordingTest, AFullListTakesNoMoreRowsButAReplaceStillWorks) {
  MacroPanel& p = Open(250);
  p.Actions()->SelectItem(10, false);
  p.panel->StartRecording(3, 4);
  for (KeyHandler handler : {&CMacroControlUI::RecordKeyEvent, &CMacroControlUI::RecordKeyEventBefore,
                             &CMacroControlUI::RecordKeyEventAfter})
    Keys(p, handler, {{WM_KEYDOWN, kScanB}});
  p.panel->RecordMouseEvent(WM_RBUTTONDOWN, Button());
  EXPECT_EQ(p.Actions()->GetCount(), 250);
  Keys(p, &CMacroControlUI::RecordKeyEventReplace, {{WM_KEYDOWN, kScanB}});
  EXPECT_EQ(p.Actions()->GetCount(), 250);
  EXPECT_EQ(JsonInt(p.Action(10), "Button"), 5);
  EXPECT_EQ(p.Actions()->GetCurSel(), 10);
}

TEST_F(MacroRecordingTest, AReplaceKeepsPressAndDelayAndRelabelsTheWholeRow) {
  testsupport::TempFolder files;
  std::ofstream(files.str() + "macro.config")
      << "{\"MacroInfo\": [{\"MacroName\": \"m\", \"Guid\": \"g\"}]}";
  std::ofstream(files.str() + "g.mac")
      << "{\"Events\": [{\"Action\": \"up\", \"Type\": 10, \"Button\": 4, \"Delay\": \"7\"},"
         "{\"Action\": \"down\", \"Type\": 4, \"Button\": 30, \"Delay\": \"9\"},"
         "{\"Action\": \"down\", \"Type\": 10, \"Button\": 4, \"Delay\": \"1\"}]}";
  MacroPanel p(files.str());
  p.SelectMacro(0);
  p.panel->StartRecording(3, 32);

  // A release row takes the key and stays a release with its delay.
  p.Actions()->SelectItem(0, false);
  p.panel->RecordMouseEventReplace(WM_RBUTTONDOWN, Button());
  EXPECT_EQ(p.Rows()[0], "mouse_key_right up 2");
  EXPECT_EQ(JsonInt(p.Action(0), "Type"), 1);
  EXPECT_EQ(p.Delays()[0], "7");

  // A move row's distance goes with it, as a reload would show it.
  EXPECT_EQ(p.Label(1, 1)->GetText().str(), "30");
  p.Actions()->SelectItem(1, false);
  Keys(p, &CMacroControlUI::RecordKeyEventReplace, {{WM_KEYDOWN, kScanB}});
  EXPECT_EQ(p.Rows()[1], "keyboard_key_B down 5");
  EXPECT_EQ(p.Label(1, 1)->GetText().str(), "");
  EXPECT_EQ(p.Delays()[1], "9");

  // A row whose text is no action is left alone.
  p.Actions()->SelectItem(2, false);
  p.Row(2)->SetUserData("not json");
  Keys(p, &CMacroControlUI::RecordKeyEventReplace, {{WM_KEYUP, kScanB}, {WM_KEYDOWN, kScanA}});
  EXPECT_EQ(p.Row(2)->GetUserData().str(), "not json");
  EXPECT_EQ(MacroPanel::IdOf(p.Label(2, 0)), "keyboard_key_A");  // as loaded
}

TEST_F(MacroRecordingTest, RecordingLocksTheEditorAndStoppingUnlocksIt) {
  MacroPanel& p = Open(1);
  auto* start = p.Find<CRedioMacroButtonUI>("macro_btn_starredio");
  auto* stop = p.Find<CRedioMacroButtonUI>("macro_btn_stopredio");
  auto* names = p.Find<CContainerUI>("macro_name_tab");
  p.panel->StartRecording(3, 4);
  EXPECT_FALSE(names->IsMouseEnabled());
  EXPECT_FALSE(names->IsMouseChildEnabled());
  EXPECT_FALSE(p.Actions()->IsMouseEnabled());
  EXPECT_FALSE(p.Actions()->IsMouseChildEnabled());
  EXPECT_FALSE(p.Find("macro_tab_macroaction_edit")->IsEnabled());
  EXPECT_FALSE(p.Find("macro_tab_macrodelay_edit")->IsEnabled());
  EXPECT_FALSE(start->IsVisible());
  EXPECT_TRUE(stop->IsVisible());
  EXPECT_TRUE(stop->IsPulsing());
  p.panel->StopRecording();
  EXPECT_TRUE(names->IsMouseEnabled());
  EXPECT_TRUE(names->IsMouseChildEnabled());
  EXPECT_TRUE(p.Actions()->IsMouseChildEnabled());
  EXPECT_TRUE(p.Find("macro_tab_macrodelay_edit")->IsEnabled());
  EXPECT_TRUE(start->IsVisible());
  EXPECT_FALSE(stop->IsVisible());
  EXPECT_FALSE(stop->IsPulsing());
  EXPECT_FALSE(start->IsPulsing());
}

// ---- Hand insertion.

TEST_F(MacroRecordingTest, InsertedActionsGoAfterTheSelectionAndSelectThemselves) {
  MacroPanel& p = Open(3);
  p.Actions()->SelectItem(-1, false);
  p.panel->InsertLeftDown();  // no selection: after the first row
  EXPECT_EQ(p.Rows()[1], "mouse_key_left down 1");
  EXPECT_EQ(p.Actions()->GetCurSel(), 1);

  MacroPanel& empty = Open(0);
  empty.panel->InsertRightUp();
  EXPECT_EQ(empty.Rows(), (Strings{"mouse_key_right up 2"}));
  EXPECT_EQ(empty.Actions()->GetCurSel(), -1);
  empty.panel->InsertRightDown();
  EXPECT_EQ(empty.Rows(), (Strings{"mouse_key_right up 2", "mouse_key_right down 2"}));

  // A click on row 4: press at 5, release at 6, row 6 selected.
  MacroPanel& six = Open(6);
  six.Actions()->SelectItem(4, false);
  six.panel->InsertForwardDown();
  six.panel->InsertForwardUp();
  EXPECT_EQ(six.Rows()[5], "mouse_key_forward down 16");
  EXPECT_EQ(six.Rows()[6], "mouse_key_forward up 16");
  EXPECT_EQ(six.Actions()->GetCurSel(), 6);
  six.panel->InsertBackDown();
  EXPECT_EQ(six.Rows()[7], "mouse_key_back down 8");
  EXPECT_EQ(six.Delays()[7], "50");
  EXPECT_EQ(JsonInt(six.Action(7), "Type"), 1);

  MacroPanel& full = Open(250);
  full.panel->InsertMiddleDown();
  EXPECT_EQ(full.Actions()->GetCount(), 250);
}

TEST_F(MacroRecordingTest, MoveDistancesStayWithinAByte) {
  struct Case {
    const char* typed;
    std::string distance;
  };
  const Case cases[] = {{"12", "12"}, {"255", "255"}, {"300", "255"}, {"-1", "0"}, {"abc", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MacroPanel& p = Open(0);
    p.Find<CEditUI>("mouse_y_down_edit")->SetText(c.typed);
    p.panel->InsertMouseMoveY(false);
    EXPECT_EQ(p.Rows(), (Strings{"mouse_move_to_down_text up " + c.distance}));
    EXPECT_EQ(JsonInt(p.Action(0), "Type"), 5);
    EXPECT_EQ(p.Label(0, 1)->GetText().str(), c.distance);
  }
  MacroPanel& p = Open(0);
  p.panel->InsertMouseMoveX(true);
  EXPECT_EQ(p.Rows(), (Strings{"mouse_move_to_left_text down 10"}));
  EXPECT_EQ(p.Find<CEditUI>("mouse_x_left_edit")->GetMaxNumber(), 255);
}

TEST_F(MacroRecordingTest, TheFixedDelayIsReadAtAFixedRecordingsStartWithinItsRange) {
  struct Case {
    const char* typed;
    const char* shown;
    int used;
    bool message;
  };
  const Case cases[] = {
      {"5", "10", 10, true},          {"", "10", 10, true},
      {"70000", "65535", 65535, false}, {"-3", "65535", 65535, false},
      {"050", "050", 50, false},      {"200", "200", 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MacroPanel& p = Open(1);
    auto* edit = p.Find<CEditUI>("macro_fixed_time_edit");
    edit->SetText(c.typed);
    p.panel->InsertLeftDown();  // before any fixed recording: 50
    p.panel->StartRecording(1, 4);  // other modes do not read it
    EXPECT_EQ(p.panel->GetFixedDelay(), 50);
    p.panel->StartRecording(2, 4);
    EXPECT_EQ(edit->GetText().str(), c.shown);
    EXPECT_EQ(p.panel->GetFixedDelay(), c.used);
    EXPECT_EQ(p.messages, c.message ? Strings{"message_text_31"} : Strings{});
    p.panel->StopRecording();
    p.panel->InsertLeftUp();
    EXPECT_EQ(p.Delays()[1], "50");
    EXPECT_EQ(p.Delays()[2], std::to_string(c.used));
  }
}

}  // namespace
