// The macro panel built from the program's MacroControl.xml over a data
// folder: its list and index, the action rows a file gives and the file a
// save writes, the row moves, and import and export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/keys/MacroImage.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/MacroActionRow.h"
#include "storage/JsonReader.h"
#include "storage/ShellServices.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/panels/MacroPanelFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

using namespace DuiLib;

namespace {

// The fixture's panel with what these tests read of it: the name edit, the
// listed names, each row's delay edit and what the row shows.
class Panel : public macrotest::MacroPanel {
 public:
  using MacroPanel::MacroPanel;

  CEditUI* NameEdit() {
    return dynamic_cast<CEditUI*>(manager.FindControl("macro_edit_macroname"));
  }

  std::vector<std::string> NameTexts() {
    std::vector<std::string> names;
    for (int i = 0; i < Names()->GetCount(); ++i)
      names.push_back(dynamic_cast<CListTextElementUI*>(Names()->GetItemAt(i))->GetText(0).str());
    return names;
  }
  CEditUI* Delay(int i) { return dynamic_cast<CEditUI*>(Row(i)->GetItemAt(2)); }
  // "key label id|action label text|delay" per row.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int i = 0; i < Actions()->GetCount(); ++i) {
      CListContainerElementUI* row = Row(i);
      auto* press = dynamic_cast<CLabelUI*>(row->GetItemAt(1));
      rows.push_back(KeyId(row) + "|" + press->GetText().str() + "|" + Delay(i)->GetText().str());
    }
    return rows;
  }
  static std::string KeyId(CListContainerElementUI* row) {
    return IdOf(dynamic_cast<CLabelUI*>(row->GetItemAt(0)));
  }
};

std::string Event(const char* action, int type, int button, const std::string& delay) {
  return std::string("{\"Action\": \"") + action + "\", \"Type\": " + std::to_string(type) +
         ", \"Button\": " + std::to_string(button) + ", \"Delay\": " + delay + "}";
}

std::string MacFile(const std::vector<std::string>& events) {
  std::string text = "{\"Events\": [";
  for (size_t i = 0; i < events.size(); ++i) text += (i ? "," : "") + events[i];
  return text + "]}";
}

std::string Index(const std::vector<std::pair<std::string, std::string>>& macros) {
  std::string text = "{\"MacroInfo\": [";
  for (size_t i = 0; i < macros.size(); ++i)
    text += (i ? "," : "") + std::string("{\"MacroName\": \"") + macros[i].first +
            "\", \"Guid\": \"" + macros[i].second + "\"}";
  return text + "]}";
}

Json::Value ReadJson(const testsupport::TempFolder& folder, const std::string& name) {
  return ParseJsonText(folder.ReadFile(name)).value_or(Json::Value());
}

TEST(MacroControlTest, RowsShowWhatEachActionIs) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"m", "g"}}));
  folder.WriteFile("g.mac", MacFile({Event("down", 10, 0x04, "\"70000\""),
                                     Event("up", 10, 0x04, "\"-5\""),
                                     Event("DOWN", 9, 0x02, "\"12abc\""),
                                     Event("down", 1, 0x10, "0"),
                                     Event("down", 4, 30, "\"5\""),
                                     Event("up", 4, 7, "\"5\""),
                                     Event("down", 5, 300, "\"5\""),
                                     Event("up", 5, 2, "\"5\""),
                                     Event("down", 2, 1, "\"5\""),
                                     Event("down", 77, 1, "\"5\""),
                                     Event("down", 10, 0x104, "\"5\""),
                                     "{\"Type\": 1, \"Button\": 1}"}));
  Panel p(folder.str());
  p.SelectMacro(0);
  EXPECT_EQ(p.NameEdit()->GetText().str(), "m");
  EXPECT_EQ(p.Shown(), (std::vector<std::string>{
                           "keyboard_key_A||65535",
                           "keyboard_key_A||65535",
                           "keyboard_key_LShift||12",
                           "mouse_key_forward||0",
                           "mouse_move_to_left_text|30|5",
                           "mouse_move_to_right_text|7|5",
                           "mouse_move_to_up_text|300|5",
                           "mouse_move_to_down_text|2|5",
                           "||5",
                           "||5",
                           "||5",
                           "mouse_key_left||0",
                       }));
  // Only exactly "down" is a press: "DOWN" and a missing "Action" are releases.
  const auto pressImage = [&](int i) {
    return dynamic_cast<CLabelUI*>(p.Row(i)->GetItemAt(1))->GetBkImage().str();
  };
  EXPECT_NE(pressImage(0).find("arrow_down"), std::string::npos);
  EXPECT_NE(pressImage(1).find("arrow_up"), std::string::npos);
  EXPECT_NE(pressImage(2).find("arrow_up"), std::string::npos);
  EXPECT_NE(pressImage(11).find("arrow_up"), std::string::npos);
  // The delay edit's limits.
  EXPECT_EQ(p.Delay(0)->GetMaxChar(), 6u);
  EXPECT_TRUE(p.Delay(0)->IsNumberOnly());
  EXPECT_EQ(p.Delay(0)->GetMaxNumber(), 65535);
  EXPECT_EQ(p.Delay(0)->GetMinNumber(), 0);
  EXPECT_EQ(p.Row(0)->GetFixedHeight(), 30);
  EXPECT_EQ(p.Row(0)->GetName().str(), "macro_action");
  EXPECT_EQ(p.Delay(0)->GetName().str(), "macro_delay");
}

TEST(MacroControlTest, SaveWritesTheRowsWithTheReadersDelayRule) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"Name", "g"}}));
  folder.WriteFile("g.mac", MacFile({Event("down", 10, 4, "\"70000\""), Event("up", 10, 4, "0"),
                                     Event("down", 1, 1, "\"7\""),
                                     "{\"Action\": \"up\", \"Type\": 1, \"Button\": 1, "
                                     "\"Delay\": \"9\", \"Note\": \"kept\"}"}));
  Panel p(folder.str());
  p.SelectMacro(0);
  p.Delay(1)->SetText("00120");
  p.Delay(2)->SetText("");
  p.Row(3)->SetUserData("not json");  // a damaged row is left out, not written as null
  testsupport::TraceCapture trace;
  p.panel->SaveMacro();
  EXPECT_TRUE(trace.Contains("left out of the file"));
  EXPECT_EQ(p.Delay(2)->GetText().str(), "0");

  const Json::Value file = ReadJson(folder, "g.mac");
  EXPECT_EQ(file["Version"], 64);
  EXPECT_EQ(file["MacroName"], "Name");
  EXPECT_EQ(file["Guid"], "g");
  ASSERT_EQ(file["Events"].size(), 3u);
  EXPECT_EQ(file["Events"][0]["Delay"], "65535");
  EXPECT_EQ(file["Events"][1]["Delay"], "120");
  EXPECT_EQ(file["Events"][2]["Delay"], "0");
  for (const Json::Value& event : file["Events"]) EXPECT_TRUE(event["Delay"].isString());

  // Extra members survive a load and a save.
  folder.WriteFile("g.mac", MacFile({"{\"Action\": \"up\", \"Type\": 1, \"Button\": 1, "
                                     "\"Delay\": 9, \"Note\": \"kept\"}"}));
  p.panel->ReloadMacro();
  p.panel->SaveMacro();
  EXPECT_EQ(ReadJson(folder, "g.mac")["Events"][0]["Note"], "kept");
  EXPECT_EQ(ReadJson(folder, "g.mac")["Events"][0]["Delay"], "9");

  // After deleting every action the file has no "Events".
  p.panel->DeleteAllActions();
  p.panel->SaveMacro();
  EXPECT_FALSE(ReadJson(folder, "g.mac").isMember("Events"));
  EXPECT_TRUE(p.messages.empty());
}

TEST(MacroControlTest, TheDeviceFormOfASavedMacroIsWhatTheEditorShows) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"m", "g"}}));
  folder.WriteFile("g.mac", MacFile({Event("down", 10, 4, "\"-5\""), Event("up", 10, 4, "\"70000\""),
                                     Event("down", 1, 2, "\"65535\""), Event("up", 1, 2, "\"300\"")}));
  Panel p(folder.str());
  p.SelectMacro(0);
  p.panel->SaveMacro();
  const auto records = ReadMacroRecords(folder.str(), ReadMacroIndex(folder.str()), {0});
  ASSERT_EQ(records[0].size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const MacroEvent& event = records[0][static_cast<size_t>(i)];
    EXPECT_EQ(std::to_string(event.delay[0] | event.delay[1] << 8), p.Delay(i)->GetText().str()) << i;
  }
  EXPECT_EQ(records[0][0].delay[0], 0xFF);
  EXPECT_EQ(records[0][0].delay[1], 0xFF);
  EXPECT_EQ(records[0][0].type, 0x8A);
}

TEST(MacroControlTest, ThreeHundredActionsLoadAndSaveWholeThenWarn) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"m", "g"}}));
  std::vector<std::string> events;
  for (int i = 0; i < 300; ++i) events.push_back(Event(i % 2 ? "up" : "down", 10, 4, "\"1\""));
  folder.WriteFile("g.mac", MacFile(events));
  Panel p(folder.str());
  p.SelectMacro(0);
  EXPECT_EQ(p.Actions()->GetCount(), 300);
  p.panel->SaveMacro();
  EXPECT_EQ(ReadJson(folder, "g.mac")["Events"].size(), 300u);
  EXPECT_EQ(p.messages, (std::vector<std::string>{"message_text_17"}));
}

TEST(MacroControlTest, AnImportOfAHundredThousandEventsLoadsAndSavesWhole) {
  testsupport::TempFolder folder;
  testsupport::TempFolder outside;
  std::vector<std::string> events;
  constexpr int kEvents = 100000;
  for (int i = 0; i < kEvents; ++i)
    events.push_back(Event(i % 2 ? "up" : "down", 10, 4 + i % 26, "\"" + std::to_string(i % 70) + "\""));
  outside.WriteFile("big.mac", MacFile(events));
  Panel p(folder.str());
  ASSERT_EQ(p.panel->ImportMacroFile((outside.str() + "big.mac").c_str()).str(), "big");
  ASSERT_EQ(p.Actions()->GetCount(), kEvents);
  EXPECT_EQ(p.Delay(kEvents - 1)->GetText().str(), std::to_string((kEvents - 1) % 70));
  p.panel->SaveMacro();
  const Json::Value saved = ReadJson(folder, p.Names()->GetItemAt(0)->GetUserData().str() + ".mac");
  ASSERT_EQ(saved["Events"].size(), static_cast<unsigned>(kEvents));
  EXPECT_EQ(saved["Events"][kEvents - 1]["Button"], 4 + (kEvents - 1) % 26);
  EXPECT_EQ(saved["Events"][kEvents - 1]["Delay"], std::to_string((kEvents - 1) % 70));
  EXPECT_EQ(p.messages, (std::vector<std::string>{"message_text_17"}));
}

TEST(MacroControlTest, ListStateWithoutSelectionAndBadInput) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config",
                   "{\"MacroInfo\": [{\"MacroName\": \"a\", \"Guid\": \"../outside\"}, "
                   "{\"MacroName\": \"b\xff\", \"Guid\": \"g\"}]}");
  std::filesystem::create_directory(folder / "sub");
  folder.WriteFile("outside.mac", MacFile({Event("down", 10, 4, "\"1\"")}));
  Panel p(folder.str() + "sub/../");
  EXPECT_EQ(p.NameTexts(), (std::vector<std::string>{"a", "b\xef\xbf\xbd"}));
  EXPECT_EQ(p.panel->GetSelectedMacroIndex(), -1);
  EXPECT_EQ(p.panel->GetMacroNames().size(), 2u);
  p.panel->SelectMacro();
  EXPECT_EQ(p.NameEdit()->GetText().str(), " ");

  // A Guid that is no file name is listed but never used as a path.
  testsupport::TraceCapture trace;
  p.SelectMacro(0);
  EXPECT_EQ(p.Actions()->GetCount(), 0);
  p.panel->SaveMacro();
  p.panel->DeleteMacro();
  EXPECT_TRUE(std::filesystem::exists(folder / "outside.mac"));
  EXPECT_TRUE(trace.Contains("is not a file name"));

  // Missing folder or index: no macros, no message.
  Panel none(folder.str() + "missing/");
  EXPECT_EQ(none.Names()->GetCount(), 0);
  EXPECT_TRUE(none.messages.empty());
}

TEST(MacroControlTest, NewMacrosTakeTheLowestFreeNumberAndStopAtFifty) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"macro_1", "g1"}, {"MACRO_3", "g3"}}));
  Panel p(folder.str());
  EXPECT_EQ(p.panel->NewMacro().str(), "macro_2");
  EXPECT_EQ(p.panel->GetSelectedMacroIndex(), 2);
  EXPECT_EQ(p.NameEdit()->GetText().str(), "macro_2");
  EXPECT_EQ(p.panel->NewMacro().str(), "macro_4");
  const Json::Value index = ReadJson(folder, "macro.config");
  ASSERT_EQ(index["MacroInfo"].size(), 4u);
  EXPECT_EQ(index["MacroInfo"][3]["MacroName"], "macro_4");
  EXPECT_EQ(index["MacroInfo"][3]["Guid"].asString(), p.Names()->GetItemAt(3)->GetUserData().str());
  // A new macro has an index entry and no file.
  EXPECT_FALSE(std::filesystem::exists(folder / (index["MacroInfo"][3]["Guid"].asString() + ".mac")));

  // A non-ASCII case pair counts as the same name.
  folder.WriteFile("macro.config", Index({{"\xc3\x84pfel", "g1"}}));  // Äpfel
  Panel q(folder.str());
  q.SelectMacro(0);
  q.NameEdit()->SetText("\xc3\xa4pfel");  // äpfel: the row itself is skipped
  int index0 = -2;
  EXPECT_EQ(q.panel->RenameMacro(index0).str(), "\xc3\xa4pfel");
  ASSERT_EQ(q.panel->NewMacro().str(), "macro_1");
  ASSERT_EQ(q.panel->GetSelectedMacroIndex(), 1);
  q.NameEdit()->SetText("\xc3\x84PFEL");
  EXPECT_EQ(q.panel->RenameMacro(index0).str(), "");
  EXPECT_EQ(index0, 1);

  // At 50 the refusal changes no file.
  std::vector<std::pair<std::string, std::string>> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back({"m" + std::to_string(i), "g" + std::to_string(i)});
  testsupport::TempFolder full;
  full.WriteFile("macro.config", Index(fifty));
  Panel f(full.str());
  const std::string before = full.ReadFile("macro.config");
  EXPECT_EQ(f.panel->NewMacro().str(), "");
  EXPECT_EQ(f.panel->ImportMacroFile((full.str() + "x.mac").c_str()).str(), "");
  EXPECT_EQ(f.messages, (std::vector<std::string>{"message_text_30", "message_text_30"}));
  EXPECT_EQ(full.ReadFile("macro.config"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(full.path()), {}), 1);
}

TEST(MacroControlTest, MacrosWhoseIndexCannotBeWrittenAreNotListed) {
  testsupport::TempFolder outside;
  outside.WriteFile("x.mac", MacFile({Event("down", 10, 4, "\"1\"")}));
  Panel p("/proc/self/none/");
  EXPECT_EQ(p.panel->NewMacro().str(), "");
  EXPECT_EQ(p.panel->ImportMacroFile((outside.str() + "x.mac").c_str()).str(), "");
  EXPECT_EQ(p.Names()->GetCount(), 0);
  EXPECT_EQ(p.Actions()->GetCount(), 0);
}

TEST(MacroControlTest, RenameCases) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"macro_1", "g1"}, {"macro_2", "g2"}}));
  Panel p(folder.str());
  struct Case {
    const char* name;
    int select;
    const char* typed;
    const char* result;
    int index;
  };
  const Case cases[] = {
      {"nothing selected", -1, "x", "", -1},
      {"taken in other case", 1, "Macro_1", "", 1},
      {"blank", 1, "   ", "IsEmpty", -1},
      {"trailing blank kept", 1, "macro_2 ", "macro_2 ", 1},
      {"own name again", 1, "MACRO_2 ", "MACRO_2 ", 1},
  };
  for (const Case& c : cases) {
    if (c.select >= 0) p.SelectMacro(c.select);
    p.NameEdit()->SetText(c.typed);
    int index = -2;
    EXPECT_EQ(p.panel->RenameMacro(index).str(), c.result) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
  EXPECT_EQ(ReadJson(folder, "macro.config")["MacroInfo"][1]["MacroName"], "MACRO_2 ");
  EXPECT_EQ(p.NameTexts(), (std::vector<std::string>{"macro_1", "MACRO_2 "}));
}

TEST(MacroControlTest, DeleteRemovesFileEntryAndRow) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"a", "g1"}, {"b", "g2"}, {"c", "g3"}}));
  folder.WriteFile("g2.mac", MacFile({Event("down", 10, 4, "\"1\"")}));
  folder.WriteFile("g1.mac", MacFile({Event("down", 10, 5, "\"1\"")}));
  Panel p(folder.str());
  p.SelectMacro(1);
  EXPECT_EQ(p.panel->DeleteMacro(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "g2.mac"));
  EXPECT_EQ(ReadJson(folder, "macro.config")["MacroInfo"],
            ParseJsonText(R"([{"MacroName": "a", "Guid": "g1"}, {"MacroName": "c", "Guid": "g3"}])").value());
  EXPECT_EQ(p.NameTexts(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(p.panel->GetSelectedMacroIndex(), 0);
  EXPECT_EQ(p.Shown(), (std::vector<std::string>{"keyboard_key_B||1"}));

  p.panel->DeleteMacro();
  p.panel->DeleteMacro();
  EXPECT_EQ(p.panel->DeleteMacro(), -1);
  EXPECT_EQ(p.Actions()->GetCount(), 0);
  EXPECT_EQ(p.NameEdit()->GetText().str(), "");
  for (const char* name : {"macro_action_layout", "mouse_move_layout", "macro_btn_export",
                           "macro_btn_name_sub", "macro_btn_name_edit"})
    EXPECT_FALSE(p.manager.FindControl(name)->IsEnabled()) << name;
  EXPECT_EQ(ReadJson(folder, "macro.config")["MacroInfo"], Json::Value(Json::arrayValue));
}

TEST(MacroControlTest, AnIndexEditedOnDiskIsRebuiltFromTheList) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"a", "g1"}, {"b", "g2"}, {"c", "g3"}}));
  Panel p(folder.str());
  // The index loses an entry behind the panel's back; deleting "c" must not
  // remove past the end or the wrong entry.
  folder.WriteFile("macro.config", Index({{"a", "g1"}, {"c", "g3"}}));
  p.SelectMacro(2);
  p.panel->DeleteMacro();
  EXPECT_EQ(ReadJson(folder, "macro.config")["MacroInfo"],
            ParseJsonText(Index({{"a", "g1"}, {"b", "g2"}})).value()["MacroInfo"]);
  // A damaged index is kept aside, not replaced by a one-entry index.
  folder.WriteFile("macro.config", "{ damaged");
  p.panel->NewMacro();
  EXPECT_EQ(ReadJson(folder, "macro.config")["MacroInfo"].size(), 3u);
  EXPECT_EQ(folder.LastBadCopy("macro.config"), "{ damaged");
}

// Moves as one table: list size, selected row, operation; the order and
// selection after, and the row kept whole.
TEST(MacroControlTest, MovesRebuildTheRowFromItsStoredAction) {
  struct Case {
    const char* name;
    int rows;
    int selected;
    void (CMacroControlUI::*move)();
    int expectedRow;  // where the moved row is; -1: nothing moved
  };
  const Case cases[] = {
      {"down at the end", 3, 2, &CMacroControlUI::MoveActionDown, -1},
      {"bottom at the end", 3, 2, &CMacroControlUI::MoveActionToBottom, -1},
      {"up from the end", 3, 2, &CMacroControlUI::MoveActionUp, 1},
      {"up in the middle", 20, 4, &CMacroControlUI::MoveActionUp, 3},
      {"down in the middle", 20, 4, &CMacroControlUI::MoveActionDown, 5},
      {"top from row 0", 20, 0, &CMacroControlUI::MoveActionToTop, -1},
      {"top from row 7", 20, 7, &CMacroControlUI::MoveActionToTop, 0},
      {"bottom from row 7", 20, 7, &CMacroControlUI::MoveActionToBottom, 19},
      {"up without selection", 20, -1, &CMacroControlUI::MoveActionUp, -1},
  };
  for (const Case& c : cases) {
    testsupport::TempFolder folder;
    folder.WriteFile("macro.config", Index({{"m", "g"}}));
    std::vector<std::string> events;
    for (int i = 0; i < c.rows; ++i) events.push_back(Event("down", 10, 4 + i, "\"" + std::to_string(i) + "\""));
    if (c.selected >= 0) events[static_cast<size_t>(c.selected)] = Event("down", 4, 33, "\"77\"");
    folder.WriteFile("g.mac", MacFile(events));
    Panel p(folder.str());
    p.SelectMacro(0);
    p.Actions()->SelectItem(c.selected, false);
    const std::vector<std::string> before = p.Shown();
    (p.panel->*c.move)();
    const std::vector<std::string> after = p.Shown();
    if (c.expectedRow < 0) {
      EXPECT_EQ(after, before) << c.name;
      continue;
    }
    EXPECT_EQ(p.Actions()->GetCurSel(), c.expectedRow) << c.name;
    EXPECT_EQ(after[static_cast<size_t>(c.expectedRow)], "mouse_move_to_left_text|33|77") << c.name;
    std::vector<std::string> expected = before;
    const std::string moved = expected[static_cast<size_t>(c.selected)];
    expected.erase(expected.begin() + c.selected);
    expected.insert(expected.begin() + c.expectedRow, moved);
    EXPECT_EQ(after, expected) << c.name;
  }
}

TEST(MacroControlTest, MovesScrollTheRowsTheyName) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"m", "g"}}));
  std::vector<std::string> events;
  for (int i = 0; i < 20; ++i) events.push_back(Event("down", 10, 4, "\"1\""));
  folder.WriteFile("g.mac", MacFile(events));
  Panel p(folder.str(), 300);  // about seven rows visible
  p.SelectMacro(0);
  const auto visible = [&](int row) {
    p.manager.UpdateLayout();
    const RECT list = p.Actions()->GetList()->GetPos();
    const RECT item = p.Row(row)->GetPos();
    return item.top >= list.top && item.bottom <= list.bottom;
  };
  p.Actions()->SelectItem(4, false);
  ASSERT_FALSE(visible(9));
  p.panel->MoveActionUp();
  EXPECT_TRUE(visible(9));
  EXPECT_FALSE(visible(0));
  p.Actions()->SelectItem(4, false);
  p.panel->MoveActionDown();
  EXPECT_TRUE(visible(11));
  p.Actions()->SelectItem(17, false);
  p.panel->MoveActionUp();  // 17 + 5 passes the end: scrolled to the end
  EXPECT_TRUE(visible(19));
  p.Actions()->SelectItem(7, false);
  p.panel->MoveActionToTop();
  EXPECT_TRUE(visible(0));
}

TEST(MacroControlTest, ImportNamesAndExportCopies) {
  testsupport::TempFolder folder;
  testsupport::TempFolder outside;
  folder.WriteFile("macro.config", Index({{"foo", "g1"}}));
  const std::string source = MacFile({Event("down", 10, 4, "\"3\"")}) + "\r\n";
  outside.WriteFile("foo.mac", source);
  outside.WriteFile("Foo.mac", source);
  outside.WriteFile("macro_1.mac", source);
  Panel p(folder.str());
  EXPECT_EQ(p.panel->ImportMacroFile((outside.str() + "Foo.mac").c_str()).str(), "Foo_1");
  EXPECT_EQ(p.panel->ImportMacroFile((outside.str() + "foo.mac").c_str()).str(), "foo_1_2");
  EXPECT_EQ(p.Shown(), (std::vector<std::string>{"keyboard_key_A||3"}));
  const std::string guid = p.Names()->GetItemAt(2)->GetUserData().str();
  EXPECT_EQ(folder.ReadFile(guid + ".mac"), source);  // bytes unchanged

  // A file name that is not valid UTF-8 names the macro with U+FFFD, stored valid.
  outside.WriteFile("b\xff.mac", source);
  EXPECT_EQ(p.panel->ImportMacroFile((outside.str() + "b\xff.mac").c_str()).str(), "b\xef\xbf\xbd");
  EXPECT_EQ(ReadJson(folder, "macro.config")["MacroInfo"][3]["MacroName"], "b\xef\xbf\xbd");

  testsupport::TempFolder names;
  names.WriteFile("macro.config", Index({{"macro_1", "a"}, {"macro_1_1", "b"}}));
  Panel q(names.str());
  EXPECT_EQ(q.panel->ImportMacroFile((outside.str() + "macro_1.mac").c_str()).str(), "macro_1_1_2");
  EXPECT_EQ(q.panel->ImportMacroFile("").str(), "");

  // Export: nothing selected does nothing; a never-saved macro writes an
  // empty file; a saved one is copied as it is, also onto itself.
  q.Names()->SelectItem(-1, false);
  q.panel->ExportMacroFile((outside.str() + "none.mac").c_str());
  q.SelectMacro(0);
  q.panel->ExportMacroFile("");
  EXPECT_FALSE(std::filesystem::exists(outside / "none.mac"));
  q.SelectMacro(0);
  q.panel->ExportMacroFile((outside.str() + "empty.mac").c_str());
  EXPECT_EQ(outside.ReadFile("empty.mac"), "");
  p.SelectMacro(2);
  p.panel->ExportMacroFile((folder.str() + guid + ".mac").c_str());
  EXPECT_EQ(folder.ReadFile(guid + ".mac"), source);
}

TEST(MacroControlTest, TimerScrollsToTheSelectedAction) {
  testsupport::TempFolder folder;
  folder.WriteFile("macro.config", Index({{"m", "g"}}));
  std::vector<std::string> events;
  for (int i = 0; i < 40; ++i) events.push_back(Event("down", 10, 4, "\"1\""));
  folder.WriteFile("g.mac", MacFile(events));
  Panel p(folder.str());
  p.SelectMacro(0);
  p.Actions()->SelectItem(39, false, false);
  p.Actions()->HomeUp();
  p.manager.UpdateLayout();
  ASSERT_GT(p.Row(39)->GetPos().bottom, p.Actions()->GetList()->GetPos().bottom);
  TEventUI timer;
  timer.Type = UIEVENT_TIMER;
  timer.wParam = CMacroControlUI::kScrollTimerId;
  p.panel->DoEvent(timer);
  p.manager.UpdateLayout();
  EXPECT_LE(p.Row(39)->GetPos().bottom, p.Actions()->GetList()->GetPos().bottom);
}

}  // namespace
