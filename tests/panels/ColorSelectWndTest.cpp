#include <json/value.h>

#include <gmock/gmock.h>

#include "ColorPickerTestSupport.h"
#include "dui/control/CColorPaletteUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CControlUI.h"
#include "dui/window/DefaultKeyEvent.h"
#include "dui/window/LanguageChangedMessage.h"
#include "storage/JsonFileHelper.h"
#include "platform/json/JsonStyledWriter.h"
#include "tests/support/TraceCapture.h"

using namespace colorpicker_test;
using DuiLib::CControlUI;
using DuiLib::COptionUI;

namespace {

class ColorSelectWndTest : public testing::Test {
 protected:
  void SetUp() override { LoadProgramSkin(); }

  // Opens the dialog as the opener does; "windowinit" loads the file.
  std::unique_ptr<CColorSelectWnd> Open(uint32_t colour = 0xFF112233) {
    auto picker = std::make_unique<CColorSelectWnd>(folders.File());
    EXPECT_NE(picker->Create(nullptr, "PalletDialog", 0, 0, 0, 0, 800, 572), nullptr);
    picker->SetDPI(96);
    picker->SetColor(colour);
    picker->Enable7Color(false);
    platform::ProcessPendingMessages();
    return picker;
  }
  static CControlUI* Find(CColorSelectWnd& picker, const std::string& name) {
    return picker.GetPaintManager().FindControl(name);
  }
  static COptionUI* Slot(CColorSelectWnd& picker, int i) {
    return static_cast<COptionUI*>(
        Find(picker, "collect_color_option_" + std::to_string(i))->GetInterface("Option"));
  }
  static void Click(CColorSelectWnd& picker, const std::string& name) {
    picker.GetPaintManager().InjectClick(Find(picker, name));
    platform::ProcessPendingMessages();
  }
  // A press and release on the palette, as a user picks.
  static uint32_t Pick(CColorSelectWnd& picker, int x, int y) {
    auto* pallet = static_cast<DuiLib::CColorPaletteUI*>(Find(picker, "Pallet"));
    const DuiLib::RECT r = pallet->GetPos();
    const DuiLib::POINT at{r.left + x, r.top + y};
    picker.GetPaintManager().InjectButtonDown(at);
    picker.GetPaintManager().InjectButtonUp(at);
    platform::ProcessPendingMessages();
    return pallet->GetSelectColor();
  }
  static std::string EditText(CColorSelectWnd& picker, const char* name) {
    return Find(picker, name)->GetText().str();
  }
  static void TypeAndLeave(CColorSelectWnd& picker, const char* name, const char* text) {
    CControlUI* edit = Find(picker, name);
    picker.GetPaintManager().SetFocus(edit);
    edit->SetText(text);
    picker.GetPaintManager().SetFocus(nullptr);
    platform::ProcessPendingMessages();
  }
  Json::Value UserDocument() const {
    return JsonFileHelper::ReadJsonFile(DuiLib::CDuiString(folders.UserFile().string()));
  }

  PickerFolders folders;
  testsupport::TraceCapture trace;
};

TEST_F(ColorSelectWndTest, FirstOpeningCopiesTheDefaultByteForByteAndSelectsNoSlot) {
  ASSERT_FALSE(std::filesystem::exists(folders.UserFile()));
  auto picker = Open(0xFF123456);
  EXPECT_EQ(ReadText(folders.UserFile()), ShippedDefault());
  EXPECT_EQ(picker->GetSelectedSlot(), -1);
  EXPECT_EQ(picker->GetSelectedPreset(), 4);
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(Slot(*picker, i)->IsSelected()) << i;
    EXPECT_EQ(Slot(*picker, i)->GetBkColor(), 0xFFFFFFFFu) << i;
  }
  EXPECT_EQ(picker->GetPreviewColor(), 0xFF123456u);
  EXPECT_EQ(EditText(*picker, "color_edit_r"), "18");
  EXPECT_EQ(EditText(*picker, "color_edit_g"), "52");
  EXPECT_EQ(EditText(*picker, "color_edit_b"), "86");
  EXPECT_FALSE(Find(*picker, "7color_layout")->IsVisible());
  EXPECT_FALSE(Find(*picker, "7color")->IsEnabled());
}

// An empty slot, then a palette pick: the slot takes the colour, is marked
// "1" and the collection is written once; reopening restores it with no slot
// selected, and a filled slot then shows its colour and is what confirming
// returns.
TEST_F(ColorSelectWndTest, PaletteFillsTheSelectedSlotAndReopeningRestoresIt) {
  uint32_t picked = 0;
  {
    auto picker = Open();
    ReplaceCounter writes(folders.UserFile().parent_path(), "color_option_info.config");
    Click(*picker, "collect_color_option_3");
    EXPECT_EQ(picker->GetSelectedSlot(), 3);
    EXPECT_EQ(writes.Take(), 0);  // an empty slot is only selected
    picked = Pick(*picker, 120, 60);
    ASSERT_NE(picked, 0xFF112233u);
    EXPECT_EQ(Slot(*picker, 3)->GetBkColor(), picked);
    EXPECT_EQ(Slot(*picker, 3)->GetUserData().str(), "1");
    EXPECT_EQ(picker->GetPreviewColor(), picked);
    EXPECT_EQ(writes.Take(), 1);
    // The selected slot again with the same colour: nothing more is written.
    picker->ApplyColorToCollected();
    EXPECT_EQ(writes.Take(), 0);
    const Json::Value slot = UserDocument()["coloroptioninfo"]["palletDialogcollectcoloroption"][3];
    EXPECT_EQ(slot["color"].asString(), FormatHex8(picked));
    EXPECT_EQ(slot["UserData"].asString(), "1");
    EXPECT_EQ(UserDocument()["coloroptioninfo"]["palletDialogcollectcoloroption_selectitem"], 3);
    Click(*picker, "laterbtn");
  }
  auto picker = Open(0xFF010203);
  EXPECT_EQ(picker->GetSelectedSlot(), -1);
  EXPECT_FALSE(Slot(*picker, 3)->IsSelected());
  EXPECT_EQ(Slot(*picker, 3)->GetBkColor(), picked);
  EXPECT_EQ(Slot(*picker, 3)->GetBorderSize(), 0);
  EXPECT_EQ(Slot(*picker, 4)->GetBkColor(), 0xFFFFFFFFu);

  Click(*picker, "collect_color_option_3");
  EXPECT_EQ(picker->GetPreviewColor(), picked);
  EXPECT_EQ(picker->GetColor(), 0xFF010203u);  // the current colour stays until confirmed
  EXPECT_EQ(EditText(*picker, "color_edit_r"), std::to_string(picked >> 16 & 0xFF));
  picker->GetPaintManager().InjectClick(Find(*picker, "okbtn"));
  EXPECT_EQ(picker->ShowModal(), 1u);
  EXPECT_EQ(picker->GetColor(), picked);
}

TEST_F(ColorSelectWndTest, EditsClampEachChannelAndRewriteTheValueUsed) {
  auto picker = Open(0xFF0A141E);
  struct Case {
    const char* edit;
    const char* typed;
    const char* shown;
    uint32_t colour;
  } cases[] = {
      {"color_edit_r", "300", "255", 0xFFFF141E},
      {"color_edit_g", "", "0", 0xFFFF001E},
      {"color_edit_b", "-5", "0", 0xFFFF0000},
      {"color_edit_g", "99999999999999999999", "255", 0xFFFFFF00},
      {"color_edit_r", "+7", "7", 0xFF07FF00},
      {"color_edit_r", "-", "0", 0xFF00FF00},
      {"color_edit_b", "12", "12", 0xFF00FF0C},
  };
  for (const Case& c : cases) {
    TypeAndLeave(*picker, c.edit, c.typed);
    EXPECT_EQ(EditText(*picker, c.edit), c.shown) << c.edit << " " << c.typed;
    EXPECT_EQ(picker->GetColor(), c.colour) << c.edit << " " << c.typed;
    EXPECT_EQ(picker->GetPreviewColor(), c.colour) << c.edit << " " << c.typed;
    EXPECT_EQ(static_cast<DuiLib::CColorPaletteUI*>(Find(*picker, "Pallet"))->GetSelectColor(),
              c.colour);
  }
}

// Each save replaces only its own members.
TEST_F(ColorSelectWndTest, PresetAndSlotSavesKeepTheOtherPart) {
  {
    auto picker = Open();
    Click(*picker, "collect_color_option_0");
    Pick(*picker, 10, 10);
  }
  const Json::Value collection = UserDocument()["coloroptioninfo"]["palletDialogcollectcoloroption"];
  auto picker = Open();
  // No slot is selected after opening: a preset changes only the preset part.
  Click(*picker, "color_option_7");
  const Json::Value after = UserDocument()["coloroptioninfo"];
  EXPECT_EQ(after["palletDialogcoloroption_selectitem"], 7);
  EXPECT_EQ(after["palletDialogcollectcoloroption"], collection);
  EXPECT_EQ(after["palletDialogcoloroption"][7]["color"].asString(), "FF0099FF");
  EXPECT_EQ(picker->GetColor(), 0xFF0099FFu);
  EXPECT_EQ(picker->GetPreviewColor(), 0xFF0099FFu);
  EXPECT_EQ(EditText(*picker, "color_edit_b"), "255");

  // A selected slot takes the preset's colour; its save keeps the preset part.
  const Json::Value presets = after["palletDialogcoloroption"];
  Click(*picker, "collect_color_option_5");
  Click(*picker, "color_option_2");
  EXPECT_EQ(Slot(*picker, 5)->GetBkColor(), 0xFFFFD400u);
  TypeAndLeave(*picker, "color_edit_r", "1");
  const Json::Value last = UserDocument()["coloroptioninfo"];
  EXPECT_EQ(last["palletDialogcoloroption"], presets);
  EXPECT_EQ(last["palletDialogcoloroption_selectitem"], 2);
  EXPECT_EQ(last["palletDialogcollectcoloroption"][5]["color"].asString(), "FF01D400");
  EXPECT_EQ(last["palletDialogcollectcoloroption"][0], collection[0]);
  EXPECT_EQ(last["palletDialogcollectcoloroption_selectitem"], 5);
}

TEST_F(ColorSelectWndTest, SetDpiTakesTheListedValuesOnly) {
  auto picker = Open();
  struct Case {
    int asked;
    int taken;
    bool traced;
  } cases[] = {{144, 144, false}, {48, 48, false}, {100, 96, true}, {192, 192, false},
               {0, 96, true},     {72, 72, false}, {168, 168, false}, {120, 120, false}};
  for (const Case& c : cases) {
    trace.Clear();
    picker->SetDPI(c.asked);
    EXPECT_EQ(picker->GetDPI(), c.taken) << c.asked;
    EXPECT_EQ(picker->GetPaintManager().GetDPIObj()->GetDPI(), c.taken) << c.asked;
    EXPECT_EQ(trace.Contains("SET_WND DPI SET ERROR"), c.traced) << c.asked;
  }
  trace.Clear();
  picker->SetDPI(120);  // the current value: nothing happens
  EXPECT_FALSE(trace.Contains("SET_WND DPI SET ERROR"));
}

TEST_F(ColorSelectWndTest, EscapeAndCancelCloseWithZeroAndEnterDoesNotConfirm) {
  {
    auto picker = Open();
    picker->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::ProcessPendingMessages();
    EXPECT_TRUE(IsWindow(picker->GetHWND()));
    picker->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(picker->ShowModal(), 0u);
  }
  {
    auto picker = Open();
    picker->PostMessage(WM_CLOSE, 0, 0);  // the main window's close
    EXPECT_EQ(picker->ShowModal(), 0u);
  }
  {
    auto picker = Open();
    picker->GetPaintManager().InjectClick(Find(*picker, "closebtn"));
    EXPECT_EQ(picker->ShowModal(), 0u);
  }
}

TEST_F(ColorSelectWndTest, RainbowOptionShowsItsImageInThePreview) {
  auto picker = Open();
  picker->Enable7Color(true);
  EXPECT_TRUE(Find(*picker, "7color_layout")->IsVisible());
  Click(*picker, "7color");
  EXPECT_EQ(Find(*picker, "color_show_btn")->GetBkImage().str(), "common/base1.png");
  Pick(*picker, 50, 50);  // a colour ends the rainbow
  EXPECT_EQ(Find(*picker, "color_show_btn")->GetBkImage().str(), "");
  EXPECT_FALSE(static_cast<COptionUI*>(Find(*picker, "7color"))->IsSelected());
}

TEST_F(ColorSelectWndTest, SelectionNamesOutsideTheFamiliesDoNothing) {
  auto picker = Open(0xFF445566);
  const std::string before = ReadText(folders.UserFile());
  for (const char* name : {"color_option_x", "color_option_", "color_option_20", "color_option_1x",
                           "collect_color_option_-1", "other_option_3", "color"}) {
    COptionUI sender;
    sender.SetName(name);
    sender.SetBkColor(0xFF00FF00);
    sender.SetUserData("1");
    DuiLib::TNotifyUI msg;
    msg.sType = DuiLib::DUI_MSGTYPE_SELECTCHANGED;
    msg.pSender = &sender;
    picker->Notify(msg);
    EXPECT_EQ(picker->GetColor(), 0xFF445566u) << name;
    EXPECT_EQ(picker->GetPreviewColor(), 0xFF445566u) << name;
  }
  EXPECT_EQ(ReadText(folders.UserFile()), before);
  // Names compare without case.
  COptionUI sender;
  sender.SetName("Color_Option_9");
  sender.SetBkColor(0xFF6A00FF);
  DuiLib::TNotifyUI msg;
  msg.sType = DuiLib::DUI_MSGTYPE_SELECTCHANGED;
  msg.pSender = &sender;
  picker->Notify(msg);
  EXPECT_EQ(picker->GetColor(), 0xFF6A00FFu);
  EXPECT_EQ(picker->GetSelectedPreset(), 9);
}

// The dialog over its layout with some controls renamed away.
class StrippedPicker : public CColorSelectWnd {
 public:
  StrippedPicker(ColorOptionFile file, std::vector<std::string> removed)
      : CColorSelectWnd(std::move(file)), m_removed(std::move(removed)) {}
  DuiLib::CDuiString GetSkinFile() override {
    std::string xml = ReadText(SourceFolder() + "skin/PalletDialog.xml");
    for (const std::string& name : m_removed) {
      const std::string attribute = "name=\"" + name + "\"";
      xml.replace(xml.find(attribute), attribute.size(), "name=\"gone_" + name + "\"");
    }
    return DuiLib::CDuiString(xml);
  }

 private:
  std::vector<std::string> m_removed;
};

// A skin without the preview, the edits and the rainbow option: traced, and
// the dialog still opens, takes colours and confirms.
TEST_F(ColorSelectWndTest, MissingControlsAreSkippedAndTraced) {
  StrippedPicker picker(folders.File(), {"color_show_btn", "color_edit_r", "color_edit_g",
                                         "color_edit_b", "7color", "7color_layout"});
  ASSERT_NE(picker.Create(nullptr, "PalletDialog", 0, 0, 0, 0, 800, 572), nullptr);
  picker.SetDPI(144);
  picker.SetColor(0xFF0000FF);
  picker.Enable7Color(false);
  platform::ProcessPendingMessages();
  Click(picker, "collect_color_option_1");
  const uint32_t picked = Pick(picker, 30, 30);
  EXPECT_EQ(Slot(picker, 1)->GetBkColor(), picked);
  Click(picker, "color_option_2");
  EXPECT_TRUE(trace.Contains("colour picker: the skin has no color_show_btn"));
  EXPECT_TRUE(trace.Contains("colour picker: the skin has no color_edit_g"));
  EXPECT_TRUE(trace.Contains("colour picker: the skin has no 7color"));
  EXPECT_EQ(picker.GetPreviewColor(), 0u);
  picker.GetPaintManager().InjectClick(Find(picker, "okbtn"));
  EXPECT_EQ(picker.ShowModal(), 1u);
}

// Confirming without a palette closes with 2, which the opener takes as cancel.
TEST_F(ColorSelectWndTest, ConfirmWithoutAPaletteClosesWithTwo) {
  StrippedPicker picker(folders.File(), {"Pallet"});
  ASSERT_NE(picker.Create(nullptr, "PalletDialog", 0, 0, 0, 0, 800, 572), nullptr);
  picker.SetColor(0xFF0000FF);
  platform::ProcessPendingMessages();
  Click(picker, "color_option_0");
  EXPECT_EQ(picker.GetColor(), 0xFFFF0000u);
  picker.GetPaintManager().InjectClick(Find(picker, "okbtn"));
  EXPECT_EQ(picker.ShowModal(), 2u);
}

}  // namespace

namespace {

// The main window tells its open children of a language change: texts given
// as language ids are read again.
TEST_F(ColorSelectWndTest, LanguageChangeRereadsTheTexts) {
  auto* resources = DuiLib::CResourceManager::GetInstance();
  ASSERT_TRUE(resources->LoadLanguage("lan_en.xml"));
  auto picker = Open();
  EXPECT_EQ(Find(*picker, "okbtn")->GetText().str(), "OK");
  ASSERT_TRUE(resources->LoadLanguage("lan_cn.xml"));
  picker->SendMessage(UWM_LANGUAGE_CHANGED_MSG, 0, 0);
  EXPECT_EQ(Find(*picker, "okbtn")->GetText().str(), "确定");
  EXPECT_EQ(Find(*picker, "laterbtn")->GetText().str(), "取消");
}

}  // namespace
