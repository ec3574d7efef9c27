// The macro editor on the main window's keyboard page over the simulated
// keyboard: a macro selected, edited through the page actions and saved is
// downloaded as exactly the rows the editor shows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SimulatedWindowTest.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/RegisterPanels.h"
#include "sim/SimKeyDevice.h"
#include "skin/SkinContract.h"

using namespace apptest;
using sim::SimulatedKind;

namespace {

namespace names = skin::MacroControl_xml;

class MacroEditorTest : public SimulatedWindowTest<CMainWnd> {
 protected:
  void SetUp() override {
    SimulatedWindowTest::SetUp();
    RegisterPanelControls();
    devices = std::make_unique<sim::SimulatedDevices>(std::vector{SimulatedKind::Keyboard}, "");
    CreateMainWindow();
    ASSERT_TRUE(PumpUntil([&] {
      return !window->KindPages(DEVKIND_KEYBOARD).empty() &&
             Keyboard()->commandTransport.IsOpen();
    }));
    SkipEndSessionPauses(*window);
    clock->Advance(2000);
    window->Devices().ShowDeviceOption(DEVKIND_KEYBOARD, true, true);
    ASSERT_EQ(window->GetSelectedDevice(), Keyboard());
    panel = dynamic_cast<CMacroControlUI*>(Keyboard()->FindSubControl(names::MacroControlItem));
    ASSERT_NE(panel, nullptr);
  }

  CQuillmarKeyboardDevice* Keyboard() {
    return dynamic_cast<CQuillmarKeyboardDevice*>(window->KindPages(DEVKIND_KEYBOARD).at(0));
  }
  sim::SimKeyDevice* Sim() {
    return static_cast<sim::SimKeyDevice*>(devices->Find(SimulatedKind::Keyboard));
  }
  DuiLib::CListUI* List(const char* name) {
    return dynamic_cast<DuiLib::CListUI*>(panel->FindSubControl(name));
  }
  DuiLib::CControlUI* Cell(int row, int column) {
    auto* item = dynamic_cast<DuiLib::CListContainerElementUI*>(
        List(names::macro_action_list)->GetItemAt(row));
    return item->GetItemAt(column);
  }
  DuiLib::CEditUI* Delay(int row) { return dynamic_cast<DuiLib::CEditUI*>(Cell(row, 2)); }
  // "key label text id|action label text|delay" per row.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int i = 0; i < List(names::macro_action_list)->GetCount(); ++i) {
      auto* key = dynamic_cast<DuiLib::CLabelUI*>(Cell(i, 0));
      key->SetResourceText(false);
      rows.push_back(key->GetText().str() + "|" + Cell(i, 1)->GetText().str() + "|" +
                     Delay(i)->GetText().str());
      key->SetResourceText(true);
    }
    return rows;
  }

  CMacroControlUI* panel = nullptr;
};

TEST_F(MacroEditorTest, TheDownloadedImageIsWhatTheEditorShows) {
  const std::string folder = Keyboard()->GetUserDataFolder().str();
  std::ofstream(folder + "macro.config") << R"({"MacroInfo": [{"MacroName": "m", "Guid": "g"}]})";
  std::ofstream(folder + "g.mac") << R"({"Events": [
      {"Action": "down", "Type": 9, "Button": 2, "Delay": "10"},
      {"Action": "down", "Type": 10, "Button": 4, "Delay": "70000"},
      {"Action": "up", "Type": 10, "Button": 4, "Delay": "-5"},
      {"Action": "down", "Type": 1, "Button": 1, "Delay": 0},
      {"Action": "down", "Type": 4, "Button": 15, "Delay": "40"},
      {"Action": "up", "Type": 9, "Button": 2, "Delay": "12abc"}]})";
  panel->LoadMacroList();
  List(names::macro_name_list)->SelectItem(0, false);  // itemselect: the window selects it
  ASSERT_EQ(List(names::macro_action_list)->GetCount(), 6);

  // Move the mouse move up, delete the key release, type a delay; each page
  // action saves, as does the delay edit losing focus.
  List(names::macro_action_list)->SelectItem(4, false);
  window->OnMacroActionUpClicked();
  List(names::macro_action_list)->SelectItem(2, false);
  window->OnMacroActionDeleteClicked();
  Delay(0)->SetText("00120");
  window->SaveCurrentMacro();
  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "keyboard_key_LShift||00120",
                       "keyboard_key_A||65535",
                       "mouse_move_to_left_text|15|40",
                       "mouse_key_left||0",
                       "keyboard_key_LShift||12",
                   }));

  // A key that plays macro 0, saved: the macro image goes to the keyboard.
  std::vector<KeyListEntry> keys = Keyboard()->GetKeyAssignments();
  ASSERT_FALSE(keys.empty());
  keys.at(20).current = {20, 0x70, 0, 0};
  Keyboard()->SetKeyAssignments(keys);
  window->SaveKeySettingsToDevice();
  const sim::SimKeyDevice::Image image = Sim()->MacroImage();
  ASSERT_TRUE(image.complete) << image.error;
  ASSERT_EQ(image.records.size(), 1u);
  using Event = sim::SimKeyDevice::Event;
  EXPECT_EQ(image.records[0], (std::vector<Event>{
                                  {120, true, 9, 0x02},
                                  {65535, true, 10, 0x04},
                                  {40, true, 4, 15},
                                  {0, true, 1, 0x01},
                                  {12, false, 9, 0x02},
                              }));
  for (size_t i = 0; i < image.records[0].size(); ++i)
    EXPECT_EQ(image.records[0][i].delay, std::stoi(Delay(static_cast<int>(i))->GetText().str()));

  // Cancel goes back to the saved macro: an unsaved delay is dropped, the
  // typed one reads back as saved.
  Delay(1)->SetText("7");
  window->OnMacroCancelClicked();
  std::vector<std::string> saved = shown;
  saved[0] = "keyboard_key_LShift||120";
  EXPECT_EQ(Shown(), saved);
}

}  // namespace
