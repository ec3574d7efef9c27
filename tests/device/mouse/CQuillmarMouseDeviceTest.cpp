#include "device/mouse/CQuillmarMouseDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "device/tables/DeviceTypes.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/message/MessageLoop.h"
#include "storage/JsonAccess.h"
#include "tests/device/mouse/MousePageSupport.h"

namespace {

using mousetest::MousePageTest;

class MouseLinkTest : public MousePageTest, public ::testing::WithParamInterface<int> {};

Json::Value Stage(int active, int xy, int dpiX, int dpiY, int r, int g, int b) {
  Json::Value stage(Json::objectValue);
  stage["StageActive"] = active;
  stage["StageXY"] = xy;
  stage["StageDPIX"] = dpiX;
  stage["StageDPIY"] = dpiY;
  stage["StageColorR"] = r;
  stage["StageColorG"] = g;
  stage["StageColorB"] = b;
  return stage;
}

Json::Value Correction(int pixThresh, int minSq, int select, const char* name) {
  Json::Value entry(Json::objectValue);
  entry["CorrectPixThresh"] = pixThresh;
  entry["CorrectMinSq"] = minSq;
  entry["CorrectSelect"] = select;
  entry["CorrectName"] = name;
  return entry;
}

// Three stages, the second correction preset selected, the first custom
// effect (12), speed 1 and report rate 3.
Json::Value FixtureEntry() {
  Json::Value entry(Json::objectValue);
  Json::Value& stages = entry["DPIStages"];
  stages["StageActive"] = 2;
  stages["StageDPIs"].append(Stage(1, 0, 0x0006, 0x0006, 255, 0, 0));
  stages["StageDPIs"].append(Stage(1, 1, 0x0134, 0x0102, 0, 255, 0));
  stages["StageDPIs"].append(Stage(0, 0, 0x0016, 0x0016, 0, 0, 255));
  entry["CorrectInfo"].append(Correction(2, 4, 0, "Low"));
  entry["CorrectInfo"].append(Correction(6, 9, 1, "High"));
  Json::Value& light = entry["LightInfo"];
  light["SelectItem"] = 12;
  light["Light"] = 3;
  light["Speed"] = 1;
  light["Fx"] = 1;
  light["MultiColor"] = 1;
  light["Red"] = 0x11;
  light["Green"] = 0x22;
  light["Blue"] = 0x33;
  Json::Value& system = entry["SystemStages"];
  system["DoubleClickTime"] = 5;
  system["MouseSpeed"] = 10;
  system["PointerPrecision"] = 1;
  system["ScorllPage"] = 0;
  system["WheelScorlllinse"] = 3;
  entry["ReportStages"]["StageActive"] = 3;
  return entry;
}

// Serves the UI thread until another thread brings something about. The
// bound only keeps a broken build from hanging.
bool PumpUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    platform::ProcessPendingMessages();
    std::this_thread::yield();
  }
  return true;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(MouseLinkTest, WritesTheFixtureProfileByteForByteAtOffsetZero) {
  Open(GetParam());
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  page->LoadPanelLists();
  mouse_->SetCurrentProfile(2);
  mouse_->ClearRequests();
  ASSERT_EQ(page->WriteParameters(0, 0, 1, 1920, 1080), 1);

  const std::vector<uint8_t> expected = {
      0x00, 0x00, 0x03, 0x03, 0x01, 0x01, 0x11, 0x22, 0x33,  // mode 12 sends entry 0's code
      0x00, 0x00, 0x03, 0x02, 0x00,                          // report rate 3, stage 2
      0x01, 0x00, 0x06, 0x00, 0x06, 0x00, 0xFF, 0x00, 0x00,  // stage 0
      0x01, 0x01, 0x34, 0x01, 0x02, 0x01, 0x00, 0xFF, 0x00,  // stage 1
      0x00, 0x00, 0x16, 0x00, 0x16, 0x00, 0x00, 0x00, 0xFF,  // stage 2
      0,    0,    0,    0,    0,    0,    0,    0,    0,
      0,    0,    0,    0,    0,    0,    0,    0,    0,  // stages 3, 4 absent
      0x01, 0x80, 0x07, 0x38, 0x04,                       // constant, 1920 x 1080
      0x09, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00};          // second correction
  EXPECT_EQ(mouse_->ParameterSlot(0), expected);
  EXPECT_EQ(mouse_->Memory(0, 1)[0], 0);  // hardware profile 0 becomes current
  EXPECT_FALSE(mouse_->InSession());
  const std::vector<uint8_t> commands = Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front(), GetParam() == 2 ? 0xAA : 0x01);
  EXPECT_EQ(commands.back(), 0x02);
}

TEST_P(MouseLinkTest, ReadsHardwareProfileTwoIntoLightingAndActiveStageOnly) {
  Open(GetParam());
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  page->LoadPanelLists();
  ASSERT_GE(page->ModeCodes().size(), 4u);
  std::vector<uint8_t> block(71, 0x5A);
  block[1] = static_cast<uint8_t>(page->ModeCodes()[3]);
  block[2] = 2;
  block[3] = 0;  // device speed 0
  block[12] = 4;
  mouse_->SetParameterSlot(2, block);
  mouse_->SetCurrentProfile(2);

  int profile = -1;
  ASSERT_EQ(page->ReadParameters(profile, 0), 1);
  EXPECT_EQ(profile, 2);
  EXPECT_EQ(page->RawBlock()[0], 2);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 3);
  EXPECT_EQ(page->GetLightInfo().Speed, 4);
  EXPECT_EQ(page->GetLightInfo().Fx, 1);  // direction is never read back
  const Json::Value saved = SavedEntry();
  EXPECT_EQ(JsonInt(saved["LightInfo"], "SelectItem"), 3);
  EXPECT_EQ(JsonInt(saved["LightInfo"], "Speed"), 4);
  EXPECT_EQ(JsonInt(saved["DPIStages"], "StageActive"), 4);
  EXPECT_EQ(JsonInt(saved["DPIStages"]["StageDPIs"][1], "StageDPIX"), 0x134);
  EXPECT_EQ(JsonInt(saved["ReportStages"], "StageActive"), 3);
  EXPECT_FALSE(mouse_->InSession());
}

INSTANTIATE_TEST_SUITE_P(CableAndReceiver, MouseLinkTest, ::testing::Values(1, 2));

TEST_F(MousePageTest, ReceiverOutOfRangeSendsNothingButTheLinkQuery) {
  Open(2);
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  const std::string before = FileBytes(ProfilePath());
  mouse_->SetInRange(false);
  mouse_->ClearRequests();

  int profile = -1;
  EXPECT_EQ(page->ReadParameters(profile, 0), 0);
  EXPECT_EQ(FileBytes(ProfilePath()), before);
  EXPECT_EQ(page->WriteParameters(0, 0, 1, 1920, 1080), 0);
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{0xAA, 0xAA}));
  page->ReadDeviceTables(0);
  EXPECT_EQ(Commands().size(), 3u);
}

TEST_F(MousePageTest, FailedReadsLeaveLightingAndProfileFileAlone) {
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  const std::string before = FileBytes(ProfilePath());
  struct Case {
    const char* name;
    sim::SimFault::Kind kind;
    uint8_t command;
    int atReport;
    int link;
  } cases[] = {
      {"profile byte rejected", sim::SimFault::StatusFF, 0x05, 1, 1},
      {"block chunk busy", sim::SimFault::StatusFE, 0x05, 3, 2},
      {"wrong reply command", sim::SimFault::WrongEcho, 0x05, 2, 1},
      {"receiver loses the mouse mid-block", sim::SimFault::OutOfRangeReply, 0x05, 3, 2},
  };
  for (const Case& c : cases) {
    Open(c.link);
    mouse_->InjectFault({c.kind, c.command, c.atReport});
    int profile = 7;
    EXPECT_EQ(page->ReadParameters(profile, 0), 0) << c.name;
    EXPECT_EQ(profile, 7) << c.name;
    EXPECT_EQ(page->GetLightInfo().SelectItem, 12) << c.name;
    EXPECT_EQ(FileBytes(ProfilePath()), before) << c.name;
  }
}

TEST_F(MousePageTest, ClosedTransportReadsNothingAndWriteSaysNotOpen) {
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  const std::string before = FileBytes(ProfilePath());
  int profile = -1;
  EXPECT_EQ(page->ReadParameters(profile, 0), 0);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 12);
  EXPECT_EQ(FileBytes(ProfilePath()), before);
  EXPECT_EQ(page->WriteParameters(0, 0, 1, 1920, 1080), HID_ERR_NOT_OPEN);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MousePageTest, RefusedBlockWriteReturnsTheStatusAndEndsTheSession) {
  Open(1);
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  mouse_->InjectFault({sim::SimFault::StatusFF, 0x06});
  EXPECT_EQ(page->WriteParameters(0, 0, 1, 1920, 1080), HID_ERR_STATUS_FF);
  EXPECT_FALSE(mouse_->InSession());
  EXPECT_EQ(Commands().back(), 0x02);
}

TEST_F(MousePageTest, DeviceTablesSetTheDpiRangesAndRefuseTooManyKeys) {
  Open(1);
  mouse_->SetInfo({
      11,
      32,
      0x3325,
      100,
      130,
      200,
  });
  page->ReadDeviceTables(0);
  auto* slider = Find<DuiLib::CSliderUI>("DPI_slider_3");
  auto* edit = Find<DuiLib::CEditUI>("DPI_edit_3");
  EXPECT_EQ(slider->GetMaxValue(), 130);
  EXPECT_EQ(edit->GetMaxNumber(), 21400);  // the figure of the highest step
  EXPECT_EQ(page->PositionMap().at(0), 0);
  EXPECT_EQ(page->PositionMap().at(10), 10);
  EXPECT_FALSE(mouse_->InSession());

  mouse_->SetInfo({171, 32, 0x3360, 50, 60, 100});
  page->ReadDeviceTables(0);
  EXPECT_EQ(slider->GetMaxValue(), 130);
  EXPECT_EQ(page->GetDpiScale().sensor, 0x3325);
  EXPECT_FALSE(mouse_->InSession());
}

TEST_F(MousePageTest, TypedDpiFiguresBecomeStepsWithinTheDeviceRange) {
  Open(1);
  mouse_->SetInfo({11, 32, 0x3325, 100, 130, 200});
  page->ReadDeviceTables(0);
  auto* edit = Find<DuiLib::CEditUI>("DPI_edit_1");
  struct Case {
    const char* typed;
    int step;
    const char* shown;
  };
  for (const Case& c : {Case{"5200", 49, "5200"}, Case{"5400", 50, "5400"},
                        Case{"99999", 130, "21400"}, Case{"", 0, "200"}, Case{"150", 0, "200"}}) {
    edit->SetText(c.typed);
    EXPECT_EQ(page->GetDpiEditValue(1), c.step) << c.typed;
    EXPECT_EQ(edit->GetText(), DuiLib::CDuiString(c.shown)) << c.typed;
  }

  // A device without a DPI step keeps the stage's step.
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  mouse_->SetInfo({11, 32, 0x3360, 0, 60, 200});
  page->ReadDeviceTables(0);
  edit->SetText("3000");
  EXPECT_EQ(page->GetDpiEditValue(1), 0x134);
}

TEST_F(MousePageTest, DpiRowsKeepOneStageOnAndMarkTheActiveRow) {
  Open(1);
  page->ReadDeviceTables(0);  // lowest 200, 100 per step
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  page->RefreshPage();
  auto* enable0 = Find<DuiLib::COptionUI>("DPI_enable_check_0");
  auto* enable2 = Find<DuiLib::COptionUI>("DPI_enable_check_2");
  // Stage 2 is active: its enable box is disabled, its select box selected.
  EXPECT_FALSE(enable2->IsEnabled());
  EXPECT_TRUE(Find<DuiLib::COptionUI>("DPI_select_check_2")->IsSelected());
  EXPECT_TRUE(enable0->IsEnabled());
  EXPECT_FALSE(Find<DuiLib::COptionUI>("DPI_select_check_0")->IsSelected());
  EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_2")->GetThumbImage(),
            DuiLib::CDuiString("Control/SliderBar1_Thumb.png"));
  EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_1")->GetThumbImage(),
            DuiLib::CDuiString("Control/SliderBar2_Thumb.png"));
  EXPECT_EQ(page->GetDpiStageColour(1), 0xFF00FF00u);
  EXPECT_EQ(Find<DuiLib::CEditUI>("DPI_edit_1")->GetText(), DuiLib::CDuiString("31000"));
  EXPECT_FALSE(Find("DPI_layout_2")->IsEnabled());  // stage 2 is switched off

  // Stages 0 and 1 on: switching 1 off leaves 0, which then cannot go off.
  page->ShowDpiStageLayout(1, 0);
  EXPECT_FALSE(enable0->IsEnabled());
  EXPECT_EQ(page->IsDpiStageEnabled(0), 1);
  EXPECT_EQ(page->IsDpiStageEnabled(1), 0);
  // Switching 1 on again frees 0's box.
  page->ShowDpiStageLayout(1, 1);
  EXPECT_TRUE(enable0->IsEnabled());
  EXPECT_FALSE(enable2->IsEnabled());

  page->SelectDpiStage(0);
  EXPECT_TRUE(Find<DuiLib::COptionUI>("DPI_select_check_0")->IsSelected());
  EXPECT_FALSE(Find<DuiLib::COptionUI>("DPI_select_check_2")->IsSelected());
  EXPECT_EQ(page->Profile().GetActiveDpiStage(), 0);
}

TEST_F(MousePageTest, ReportRateOptionsTabsAndCursorControls) {
  page->ShowPollingRate(3);
  EXPECT_TRUE(Find<DuiLib::COptionUI>("polling_rate_option_3")->IsSelected());
  page->ShowPollingRate(5);
  EXPECT_TRUE(Find<DuiLib::COptionUI>("polling_rate_option_0")->IsSelected());
  EXPECT_FALSE(Find<DuiLib::COptionUI>("polling_rate_option_3")->IsSelected());

  page->BuildOptionPage(9);  // three tabs: 9 shows tab 0
  EXPECT_TRUE(Find<DuiLib::COptionUI>("mouse_device_seting_option_0")->IsSelected());
  page->BuildOptionPage(1);
  EXPECT_TRUE(Find<DuiLib::COptionUI>("mouse_device_seting_option_1")->IsSelected());
  EXPECT_FALSE(Find<DuiLib::COptionUI>("mouse_device_seting_option_0")->IsSelected());

  page->ShowScrollSettings(1, 7);
  EXPECT_EQ(page->IsScrollsPageSelected(), 1);
  EXPECT_EQ(page->GetScrollSpeed(), 7);
  EXPECT_EQ(page->GetPointerSpeed(), 10);
  EXPECT_EQ(page->GetDoubleClickSpeed(), 500);
  EXPECT_EQ(page->GetDoubleClickMax(), 900);
  EXPECT_EQ(page->IsPointerPrecisionSelected(), 0);

  page->SelectFunctionTab(2);
  EXPECT_FALSE(Find("device_tishi_info")->IsOwnVisible());
}

TEST_F(MousePageTest, KeyMarksFollowSelection) {
  page->LoadProfile();  // the template: every key at its default
  ASSERT_EQ(page->KeyList().size(), 11u);
  page->SelectKey(2);
  EXPECT_EQ(page->Key(2)->GetSetImageHidden(), 0);
  page->SelectKey(2);  // unchanged: a second click removes the mark
  EXPECT_EQ(page->Key(2)->GetSetImageHidden(), 1);

  page->SelectKey(3);
  page->KeyList()[3].current = page->KeyList()[0].defaults;  // key 3 reassigned
  page->SelectKey(4);
  EXPECT_EQ(page->Key(3)->GetSetImageHidden(), 0);  // a changed key keeps its mark
  EXPECT_EQ(page->Key(4)->GetSetImageHidden(), 0);
  page->MarkChangedKeys();
  EXPECT_EQ(page->Key(3)->GetSetImageHidden(), 0);
  EXPECT_EQ(page->Key(4)->GetSetImageHidden(), 1);
  page->ClearChangedKeyMarks();
  EXPECT_EQ(page->Key(3)->GetSetImageHidden(), 1);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(page->Key(i)->GetUnsetImageHidden(), 1) << i;
}

// Until the key panel (which carries the page's text label) is on the page,
// key names still come in the user's language, not as text ids.
TEST_F(MousePageTest, KeyNamesAreLanguageTextsWithoutTheKeyPanel) {
  const std::string skin = std::string(std::getenv("TQ580_SOURCE_DIR")) + "/skin/";
  DuiLib::CPaintManagerUI::SetResourcePath(skin.c_str());
  ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml"));
  DuiLib::CControlUI* label = Find<DuiLib::CControlUI>("text_test");
  ASSERT_NE(label, nullptr);
  static_cast<DuiLib::IContainerUI*>(label->GetParent()->GetInterface("IContainer"))->Remove(label);
  page->ShowKeyInfoRow(0, "Macro 1");
  auto* row = static_cast<DuiLib::IContainerUI*>(
      Find<DuiLib::CListUI>("device_setkeyinfo_list")->GetItemAt(0)->GetInterface("IContainer"));
  EXPECT_EQ(row->GetItemAt(0)->GetText(), DuiLib::CDuiString("Left button"));
  DuiLib::CResourceManager::GetInstance()->ResetTextMap();
}

TEST_F(MousePageTest, KeyInfoRowSevenOnAnEmptyListAndLogoButtons) {
  auto* list = Find<DuiLib::CListUI>("device_setkeyinfo_list");
  page->ShowKeyInfoRow(7, "Macro 1");
  ASSERT_EQ(list->GetCount(), 8);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(list->GetItemAt(i)->IsOwnVisible()) << i;
    EXPECT_FALSE(list->GetItemAt(i)->IsEnabled()) << i;
  }
  DuiLib::CControlUI* row = list->GetItemAt(7);
  EXPECT_TRUE(row->IsOwnVisible());
  EXPECT_EQ(row->GetFixedHeight(), 25);
  auto* cells = static_cast<DuiLib::IContainerUI*>(row->GetInterface("IContainer"));
  EXPECT_EQ(cells->GetItemAt(1)->GetText(), DuiLib::CDuiString("Macro 1"));
  // The assignment takes what the name leaves of the row.
  EXPECT_EQ(cells->GetItemAt(0)->GetFixedWidth(), 200);
  EXPECT_EQ(cells->GetItemAt(1)->GetFixedWidth(), 0);

  EXPECT_EQ(page->LogoLeds().size(), 4u);
  ASSERT_NE(page->Logo(), nullptr);
  page->UpdateLogoToolTip();
  EXPECT_EQ(page->Logo()->GetUserToolTitle(), DuiLib::CDuiString("Logo"));

  // A page refresh shows every key's assignment in its row.
  page->LoadProfile();
  page->RefreshPage();
  ASSERT_EQ(list->GetCount(), 11);
  EXPECT_FALSE(page->Key(0)->GetToolTip().IsEmpty());
}

TEST_F(MousePageTest, KeyTableGoesOutWithTheCurrentAssignments) {
  Open(1);
  page->ReadDeviceTables(0);
  page->LoadProfile();
  std::vector<KeyListEntry> keys = page->GetKeyAssignments();
  ASSERT_EQ(keys.size(), 11u);
  keys[3].current = keys[1].defaults;  // forward becomes a right click
  page->SetKeyAssignments(keys);
  EXPECT_EQ(page->WriteStoredKeyTable(0), 1);
  const std::vector<uint8_t> table = mouse_->ActiveKeyTable();
  const int position = page->PositionMap().at(3);
  EXPECT_EQ(table.at(3 * position), 0x10);
  EXPECT_EQ(table.at(3 * position + 1), 0x02);
  EXPECT_TRUE(page->GetMacroList().empty());
  EXPECT_FALSE(mouse_->InSession());
}

TEST_F(MousePageTest, KeysOnMissingMacrosGoBackToTheirDefaults) {
  page->LoadProfile();
  Json::Value macros(Json::objectValue);
  for (int i = 0; i < 5; ++i) {
    Json::Value macro(Json::objectValue);
    macro["MacroName"] = "m" + std::to_string(i);
    macros["MacroInfo"].append(macro);
  }
  ASSERT_EQ(JsonFileHelper::WriteStyledJsonFile(macros, home_.str() + "TQ580/mouse/macro.config"),
            0);
  std::vector<KeyListEntry> keys = page->GetKeyAssignments();
  keys[3].current.group = 0x70;  // macro 5 of five: gone
  keys[3].current.value = 5;
  keys[4].current.group = 0x71;  // macro 4: kept
  keys[4].current.value = 4;
  page->SetKeyAssignments(keys);
  page->ClearMissingMacroKeys();
  keys = page->GetKeyAssignments();
  EXPECT_TRUE(KeyCodeEntry::Equals(keys[3].current, keys[3].defaults));
  EXPECT_EQ(keys[4].current.group, 0x71);
  EXPECT_EQ(keys[4].current.value, 4);
}

TEST_F(MousePageTest, HardwareProfileNotificationRefreshesOnTheUiThread) {
  Open(1);
  WriteProfile(FixtureEntry());
  page->LoadProfile();
  page->refreshThreads.clear();
  constexpr size_t kConsumerCollection = 2;
  page->OpenNotificationInterface(mouse_->CablePaths().at(kConsumerCollection), DEVTYPE_MOUSE);
  ASSERT_TRUE(PumpUntil([&] { return bus_.WaitingReaders() > 0; }));
  mouse_->EmitNotification(0x1123);  // hardware profile 3, stage 2
  ASSERT_TRUE(PumpUntil([&] { return !page->refreshThreads.empty(); }));
  EXPECT_EQ(page->State().hardwareProfile, 3);
  EXPECT_EQ(page->RawBlock()[MBP_ACTIVE_STAGE], 2);
  for (std::thread::id thread : page->refreshThreads) {
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(Find<DuiLib::COptionUI>("polling_rate_option_3")->IsSelected());
  page->StopNotificationReaders();
  page->notifyTransport.CloseInterfaces();
}

}  // namespace
