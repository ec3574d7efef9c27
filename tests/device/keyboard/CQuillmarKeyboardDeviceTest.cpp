#include "device/keyboard/CQuillmarKeyboardDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "device/notify/LastSyncRequest.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/COptionUI.h"
#include "device/tables/DeviceTypes.h"
#include "platform/message/MessageLoop.h"
#include "storage/JsonAccess.h"
#include "tests/device/keyboard/KeyboardPageSupport.h"
#include "tests/device/light/LightThreadDriver.h"
#include "tests/support/TraceCapture.h"

namespace {

using keyboardtest::KeyboardPageTest;

class KeyboardLinkTest : public KeyboardPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeyboardLinkTest, ConnectionReadsTablesProfileAndParameters) {
  Open(GetParam());
  PutBlock(1, Block(6, 0));
  page->OnDeviceConnected();

  // Maps come from the device's own order, not from key index.
  EXPECT_EQ(page->LedMap().at(75), 106);
  EXPECT_EQ(page->LedMap().at(55), 107);
  for (int key : {0, 1, 42, 75, 110, 124, 125}) {
    EXPECT_EQ(sim::SimKeyboard::KeyAtPosition(page->PositionMap().at(key)), key) << key;
  }
  EXPECT_EQ(page->State().hardwareProfile, 1);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 6);
  EXPECT_EQ(page->GetLightInfo().Speed, 4);  // device speed 0
  EXPECT_EQ(page->ModeCodes().size(), 31u);  // default_light.json beside the program
  const Json::Value saved = SavedEntry();
  EXPECT_EQ(JsonInt(saved["LightInfo"], "Speed"), 4);
  EXPECT_EQ(JsonInt(saved["SystemStages"], "WinFlag"), 1);
  EXPECT_EQ(JsonInt(saved["SystemStages"], "WFlag"), 1);
  EXPECT_TRUE(page->Thread().IsRunning());
}

TEST_P(KeyboardLinkTest, RoundTripKeepsTheBytesTheProgramDoesNotSet) {
  Open(GetParam());
  const std::vector<uint8_t> device = Block(6, 0);
  PutBlock(2, device);
  page->LoadProfile();
  int profile = -1;
  ASSERT_EQ(page->ReadParameters(profile, 0), 1);
  EXPECT_EQ(profile, 2);
  EXPECT_EQ(page->RawBlock()[16], 0);
  // Repeat 5, delay 1; Key6Flag 0, PollingRate 3; WFlag 1, WinFlag 1.
  page->SetSystemStages(1u << 16 | 5u, 3u << 16, 1u << 16 | 1u);
  keyboard_->ClearRequests();
  ASSERT_EQ(page->WriteParameters(0, 0, 1, 0, 0), 1);

  // Written to slot 0 as current profile 0, though the read came from 2.
  const std::vector<uint8_t> written = keyboard_->Memory(0, 34);
  EXPECT_EQ(written[0], 0);
  for (size_t at :
       {9u, 10u, 11u, 12u, 13u, 14u, 15u, 17u, 23u, 24u, 26u, 27u, 28u, 29u, 30u, 31u, 32u, 33u}) {
    EXPECT_EQ(written[at], device[at]) << "byte " << at;
  }
  EXPECT_EQ(written[16], 0);
  EXPECT_EQ(written[22], 3);  // polling rate from the profile, never from a read
  EXPECT_EQ(written[3], 0);   // "Speed" 4 back as 0
  EXPECT_EQ(written[1], 6);
  EXPECT_EQ(keyboard_->Memory(66, 34), device);
}

TEST_P(KeyboardLinkTest, HostModeKeepsTheModeAndStreamedModesGoAsHostMode) {
  Open(GetParam());
  page->LoadProfile();
  int profile = 0;
  PutBlock(0, Block(6));
  ASSERT_EQ(page->ReadParameters(profile, 0), 1);
  PutBlock(0, Block(kHostStreamedModeCode));
  ASSERT_EQ(page->ReadParameters(profile, 0), 1);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 6);
  EXPECT_EQ(page->State().mode, 6);

  struct Case {
    uint8_t mode, code;
  } cases[] = {{29, kHostStreamedModeCode}, {30, kHostStreamedModeCode}, {28, 28}};
  for (const Case& c : cases) {
    LightInfo info = page->GetLightInfo();
    info.SelectItem = c.mode;
    page->SetLightInfo(info);
    ASSERT_EQ(page->WriteParameters(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(keyboard_->Memory(1, 1)[0], c.code) << int(c.mode);
  }
}

TEST_P(KeyboardLinkTest, ModeStartUpRunsOnAChangeAndEveryTimeInMode20) {
  Open(GetParam());
  page->ReadDeviceTables(0);
  page->LoadProfile();
  page->setUps.clear();
  int profile = 0;
  PutBlock(0, Block(6));
  page->ReadParameters(profile, 0);
  page->ReadParameters(profile, 0);
  EXPECT_EQ(page->setUps, std::vector<uint8_t>{6});

  PutBlock(0, Block(20, 2, 3));
  keyboard_->ClearRequests();
  page->ReadParameters(profile, 0);
  page->ReadParameters(profile, 0);
  EXPECT_EQ(page->setUps, (std::vector<uint8_t>{6, 20, 20}));
  EXPECT_GE(Count(0x0A), 2u);  // the device's colours read each time
}

// While nobody looks at the page the preview pushes frames only to a device
// that is streamed to: the keyboard in its music and host-colour modes, and
// only while the program controls its light.
TEST_P(KeyboardLinkTest, OnlyTheMusicAndHostColourModesStreamFrames) {
  Open(GetParam());
  page->LoadProfile();
  const struct {
    uint8_t mode;
    bool streams;
  } cases[] = {{6, false}, {29, true}, {30, true}, {28, false}, {29, true}};
  for (const auto& c : cases) {
    LightInfo info = page->Profile().GetLightInfo();
    info.SelectItem = c.mode;
    page->Profile().SetLightInfo(info);
    page->ApplyProfile();
    ASSERT_EQ(page->State().mode, c.mode);
    EXPECT_EQ(page->StreamsLightFrames(), c.streams) << int(c.mode);
  }
  page->SetControlLightFlag(0);
  EXPECT_FALSE(page->StreamsLightFrames());
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardLinkTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Cable" : "Receiver"; });

TEST_F(KeyboardPageTest, FailedReadsTouchNeitherStateNorProfile) {
  Open(1);
  PutBlock(0, Block(6));
  page->OnDeviceConnected();
  const std::string before = home_.ReadFile("TQ580/keyboard/p1.Json");
  const auto map = page->LedMap();
  PutBlock(0, Block(9, 4));

  struct Case {
    const char* name;
    uint8_t command;
    int atReport;
    bool close;
  } cases[] = {
      {"profile byte rejected", 0x05, 1, false},
      {"block rejected", 0x05, 2, false},
      {"transport closed", 0, 0, true},
      {"device unplugged", 0, 0, false},
  };
  for (const Case& c : cases) {
    testsupport::TraceCapture trace;
    if (c.close) page->commandTransport.CloseInterfaces();
    if (!c.close && c.command == 0) keyboard_->Unplug();
    if (c.command != 0) keyboard_->InjectFault({sim::SimFault::StatusFF, c.command, c.atReport});
    int profile = 7;
    EXPECT_EQ(page->ReadParameters(profile, 0), 0) << c.name;
    EXPECT_EQ(profile, 7) << c.name;
    EXPECT_EQ(page->GetLightInfo().SelectItem, 6) << c.name;
    EXPECT_EQ(page->State().speed, 2) << c.name;
    EXPECT_EQ(home_.ReadFile("TQ580/keyboard/p1.Json"), before) << c.name;
    EXPECT_TRUE(trace.Contains("parameter")) << c.name;
  }

  // A table read that fails keeps the maps of the last whole read.
  keyboard_->Replug();
  Open(1);
  keyboard_->InjectFault({sim::SimFault::StatusFF, 0x1B, 1});
  keyboard_->ClearRequests();
  page->ReadDeviceTables(0);
  EXPECT_EQ(page->LedMap(), map);
  EXPECT_EQ(keyboard_->Requests().back().command, 0x02);
  EXPECT_FALSE(keyboard_->InSession());
}

TEST_F(KeyboardPageTest, WriteParametersReportsWhatHappened) {
  page->LoadProfile();
  EXPECT_EQ(page->WriteParameters(0, 0, 1, 0, 0), 0);  // closed
  Open(1);
  keyboard_->InjectFault({sim::SimFault::StatusFE, 0x06, 1});
  EXPECT_EQ(page->WriteParameters(0, 0, 1, 0, 0), HID_ERR_STATUS_FE);
  EXPECT_FALSE(keyboard_->InSession());

  testsupport::TraceCapture trace;
  LightInfo info = page->GetLightInfo();
  info.SelectItem = 40;  // beyond the mode list
  page->SetLightInfo(info);
  EXPECT_EQ(page->WriteParameters(0, 0, 1, 0, 0), 1);
  EXPECT_EQ(keyboard_->Memory(1, 1)[0], 40);
  EXPECT_TRUE(trace.Contains("no device code"));
}

// The template's profile with key 10 reassigned stands in for an edit.
void ReassignKey10(const testsupport::TempFolder& home) {
  Json::Value document = JsonFileHelper::ReadJsonFile(
      DuiLib::CDuiString(CQuillmarUSBDevice().GetDefaultDataFolder() + "keyboard.Json"));
  document["Device"][0]["KeyList"][10]["Assignment"] = 0x700001;
  std::filesystem::create_directories(home.path() / "TQ580/keyboard");
  ASSERT_EQ(JsonFileHelper::WriteStyledJsonFile(document, home.str() + "TQ580/keyboard/p1.Json"),
            0);
}

KeyMarks MarksOf(keyboardtest::TestKeyboard& page, int key) {
  auto* button = page.Key(key);
  return {button->GetSetImageHidden(), button->GetUnsetImageHidden(), button->GetKeySelectedMark()};
}

TEST_F(KeyboardPageTest, KeyMarksFollowSelectionEditAndDownload) {
  constexpr KeyMarks kPlain{1, 1, 0}, kEditing{1, 0, 1}, kReassigned{0, 1, 0};
  struct Case {
    const char* name;
    bool edited;
    KeyMarks key10, key20, afterDownload10;
  } cases[] = {
      {"select 10 then 20 unedited", false, kPlain, kEditing, kPlain},
      {"edit 10 then select 20", true, kEditing, kEditing, kReassigned},
  };
  for (const Case& c : cases) {
    page->LoadProfile();
    page->ResetKeyButtonMarks();
    page->SelectKey(10);
    if (c.edited) {
      ReassignKey10(home_);
      page->LoadProfile();
    }
    page->SelectKey(20);
    EXPECT_EQ(MarksOf(*page, 10), c.key10) << c.name;
    EXPECT_EQ(MarksOf(*page, 20), c.key20) << c.name;
    EXPECT_EQ(MarksOf(*page, 128), kPlain) << c.name;  // beyond the key list
    page->MarkChangedKeys();
    EXPECT_EQ(MarksOf(*page, 10), c.afterDownload10) << c.name;
    EXPECT_EQ(MarksOf(*page, 20), kPlain) << c.name;
    EXPECT_EQ(MarksOf(*page, 129), kPlain) << c.name;
  }
  page->SelectKey(140);  // beyond the list: stored only
  EXPECT_EQ(MarksOf(*page, 10), kReassigned);

  page->SelectFunctionTab(2);
  EXPECT_FALSE(page->Key(110)->IsEnabled());
  page->SelectFunctionTab(1);
  EXPECT_TRUE(page->Key(110)->IsEnabled());
}

TEST_F(KeyboardPageTest, LightPanelIsSetUpForTheKeyboard) {
  EXPECT_EQ(panel->deviceType, DEVTYPE_KEYBOARD);
  EXPECT_EQ(panel->modes.names.size(), 31u);
  EXPECT_EQ(panel->modes.visible.size(), 31u);
  EXPECT_EQ(panel->modes.maxSpeed, 4);
}

TEST_F(KeyboardPageTest, SystemPageControls) {
  auto option = [&](const std::string& name) {
    return dynamic_cast<DuiLib::COptionUI*>(manager_.FindControl(DuiLib::CDuiString(name)));
  };
  for (int n : {5, -1, 2}) {
    page->ShowPollingRate(n);
    const int shown = n == 2 ? 2 : 0;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(option("polling_rate_option_" + std::to_string(i))->IsSelected(), i == shown)
          << n << " " << i;
    }
  }
  auto* label = dynamic_cast<DuiLib::CLabelUI*>(manager_.FindControl("repeat_delay_time_label1"));
  page->ShowRepeatDelayText(0);
  EXPECT_TRUE(label->GetText().str().ends_with("250ms")) << label->GetText().str();
  page->ShowRepeatDelay(3);
  EXPECT_TRUE(label->GetText().str().ends_with("1000ms")) << label->GetText().str();
  EXPECT_TRUE(option("repeat_delay_check_3")->IsSelected());

  page->LoadProfile();
  page->SetSystemStages(2u << 16 | 17u, 1u << 16 | 1u, 1u << 16);
  page->RefreshPage();
  EXPECT_TRUE(page->IsWinLockSelected());
  EXPECT_FALSE(page->IsWFlagSelected());
  EXPECT_TRUE(page->Is6FlagSelected());
  EXPECT_EQ(page->GetRepeatRate(), 17);
  EXPECT_TRUE(option("polling_rate_option_1")->IsSelected());
  EXPECT_TRUE(option("repeat_delay_check_2")->IsSelected());
}

// Mode 20 on group 2, the device's colour page distinct per slot.
class KeyboardColourTest : public KeyboardPageTest {
 public:
  void SetUp() override {
    KeyboardPageTest::SetUp();
    Open(1);
    std::vector<uint8_t> page2(378);
    for (size_t i = 0; i < page2.size(); ++i) page2[i] = static_cast<uint8_t>(i / 3 + 1);
    keyboard_->SetColourMemory(2 * 512, page2);
    PutBlock(0, Block(20, 2, 2));
    page->OnDeviceConnected();
    page->Thread().StopLightThread();
    panel->customMode = 2;
  }
  void Paint(int key, uint8_t red, uint8_t green, uint8_t blue) {
    LightInfo info = page->GetLightInfo();
    info.Red = red;
    info.Green = green;
    info.Blue = blue;
    page->SetLightInfo(info);
    page->PaintCustomKey(key);
  }
};

TEST_F(KeyboardColourTest, ReadWriteReadKeepsEnterAndBackslash) {
  // Enter's colour is kept in LED slot 107, backslash's in 106.
  EXPECT_EQ(page->Leds().GetColor(75).red, 108);
  EXPECT_EQ(page->Leds().GetColor(55).red, 107);
  EXPECT_EQ(ColourAt(2, 107)[0], 108);
  EXPECT_EQ(ColourAt(2, 106)[0], 107);
  const Json::Value stored = SavedEntry()["CustomLightMode"]["LightColorInfo"][2];
  EXPECT_EQ(JsonInt(stored[75], "Red"), 108);
  int profile = 0;
  page->ReadParameters(profile, 0);
  page->ReadParameters(profile, 0);
  EXPECT_EQ(page->Leds().GetColor(75).red, 108);
  EXPECT_EQ(page->Leds().GetColor(55).red, 107);
  EXPECT_EQ(ColourAt(2, 107)[0], 108);
}

TEST_F(KeyboardColourTest, EnterGoesToBytes321To323FromEveryWriter) {
  struct Case {
    const char* name;
    std::function<void()> write;
    std::vector<uint8_t> enter;
  } cases[] = {
      {"paint", [&] { Paint(75, 200, 100, 50); }, {200, 100, 50}},
      {"current colours", [&] { page->WriteCurrentKeyColours(); }, {200, 100, 50}},
      {"stored group scaled by alpha",
       [&] {
         std::vector<CustomKeyColour> colours(170, CustomKeyColour{255, 64, 2, 128});
         page->Profile().SetCustomLightColor(colours, 2);
         page->WriteCustomLightGroup();
       },
       {127, 32, 1}},
      {"stored group unscaled", [&] { page->WriteCustomLightColours(); }, {255, 64, 2}},
  };
  for (const Case& c : cases) {
    keyboard_->SetColourMemory(2 * 512 + 3 * 107, {0, 0, 0});
    c.write();
    EXPECT_EQ(ColourAt(2, 107), c.enter) << c.name;
  }
}

TEST_F(KeyboardColourTest, PaintingStoresOnlyInMode20AndWithAGroup) {
  const std::string before = home_.ReadFile("TQ580/keyboard/p1.Json");
  LightInfo info = page->GetLightInfo();
  info.SelectItem = 6;
  page->SetLightInfo(info);
  keyboard_->ClearRequests();
  const uint32_t key10 = page->Leds().Get(10);
  Paint(10, 1, 2, 3);
  EXPECT_EQ(page->Leds().Get(10), key10);
  EXPECT_TRUE(keyboard_->Requests().empty());

  info.SelectItem = 20;
  page->SetLightInfo(info);
  panel->customMode = -1;
  Paint(10, 1, 2, 3);
  EXPECT_EQ(page->Leds().GetColor(10).blue, 3);                 // the key shows it ...
  EXPECT_TRUE(keyboard_->Requests().empty());                   // ... nothing sent
  EXPECT_EQ(home_.ReadFile("TQ580/keyboard/p1.Json"), before);  // nor stored

  panel->customMode = 2;
  Paint(10, 1, 2, 3);
  EXPECT_EQ(Count(0x0B), 7u);  // 126 keys × 3 bytes in 56-byte chunks
  EXPECT_EQ(JsonInt(SavedEntry()["CustomLightMode"]["LightColorInfo"][2][10], "Blue"), 3);
}

TEST_F(KeyboardColourTest, FailedColourReadKeepsColoursAndTheStoredGroup) {
  const std::string before = home_.ReadFile("TQ580/keyboard/p1.Json");
  const uint32_t enter = page->Leds().Get(75);
  keyboard_->InjectFault({sim::SimFault::StatusFF, 0x0A, 1});
  keyboard_->ClearRequests();
  testsupport::TraceCapture trace;
  page->ReadCustomKeyColours();
  EXPECT_EQ(page->Leds().Get(75), enter);
  EXPECT_EQ(Count(0x0B), 0u);
  EXPECT_EQ(home_.ReadFile("TQ580/keyboard/p1.Json"), before);
  EXPECT_TRUE(trace.Contains("not read"));
}

TEST_F(KeyboardColourTest, GroupsOutsideThePageMemoryAreRefused) {
  testsupport::TraceCapture trace;
  page->SetCustomLightGroup(-1);
  EXPECT_EQ(page->Profile().GetCustomLightGroupIndex(), 2);
  EXPECT_EQ(panel->customMode, 2);
  EXPECT_TRUE(trace.Contains("refused"));

  // Group 128's page would begin at offset 65536, which wraps onto group 0.
  trace.Clear();
  page->SetCustomLightGroup(128);
  LightInfo info = page->GetLightInfo();
  info.CustomGroup = 128;
  page->SetLightInfo(info);
  keyboard_->ClearRequests();
  page->WriteCurrentKeyColours();
  page->ReadCustomKeyColours();
  EXPECT_TRUE(keyboard_->Requests().empty());
  EXPECT_TRUE(trace.Contains("refused"));
  EXPECT_EQ(keyboard_->ColourMemory(0, 3), std::vector<uint8_t>(3, 0));
}

TEST_F(KeyboardColourTest, LightThreadShowsCustomColoursWhileKeysArePainted) {
  page->Thread().StartLightThread();
  lighttest::LightThreadDriver driver(page->Thread(), clock_);
  for (int i = 0; i < 40; ++i) {
    Paint(i, static_cast<uint8_t>(i), 7, 9);
    driver.Step();
  }
  page->Thread().StopLightThread();
  for (int i = 0; i < 40; ++i) {
    const LedColor led = page->Leds().GetColor(static_cast<size_t>(i));
    EXPECT_EQ(led.red, i);
    EXPECT_EQ(led.blue, 9);
  }
  EXPECT_GT(page->Thread().PassCount(), 0u);
}

TEST_F(KeyboardPageTest, ResyncClearsTheRequestOnceAndResetsMarks) {
  Open(2);
  PutBlock(0, Block(6));
  page->OnDeviceConnected();
  page->SelectKey(3);
  lastSyncRequest = 0x402;
  page->ResyncFromDevice();
  EXPECT_EQ(lastSyncRequest.load(), 0);
  EXPECT_EQ(MarksOf(*page, 3), (KeyMarks{1, 1, 0}));
}

TEST_F(KeyboardPageTest, StatusAndLinkChecks) {
  EXPECT_EQ(page->CheckWirelessLink(), 0);  // closed
  Open(1);
  EXPECT_EQ(page->CheckWirelessLink(), 0);  // the cable
  page->ReadDeviceStatus();
  ASSERT_FALSE(keyboard_->Requests().empty());
  const sim::SimRequest status = keyboard_->Requests().back();
  EXPECT_EQ(status.command, 0x1A);
  EXPECT_EQ(status.length, 6);
  EXPECT_EQ(status.offset, 0);

  Open(2);
  EXPECT_EQ(page->CheckWirelessLink(), 1);
  keyboard_->SetInRange(false);
  EXPECT_EQ(page->CheckWirelessLink(), 0);
  keyboard_->ClearRequests();
  page->ReadDeviceStatus();  // the link query fails: no status read
  EXPECT_EQ(Count(0x1A), 0u);
}

TEST_F(KeyboardPageTest, PanelListsKeepTheirContentWhenASourceIsUnusable) {
  const std::string folder = "TQ580/keyboard/";
  home_.WriteFile(folder + "macro.config",
                  R"({"MacroInfo": [{"MacroName": "一"}, {"MacroName": "two"}]})");
  home_.WriteFile(folder + "ovrin_light.config", R"({"LightInfo": [[{"LightName": "mine"}]]})");
  page->LoadPanelLists();
  EXPECT_EQ(page->MacroNames().size(), 2u);
  EXPECT_EQ(page->MacroNames()[0].str(), "一");
  ASSERT_EQ(page->CustomLightNames().size(), 1u);
  EXPECT_EQ(page->ModeCodes().size(), 31u);

  struct Case {
    const char* name;
    const char* macros;
    const char* lights;
    size_t macroCount;
  } cases[] = {
      {"wrong types", R"({"MacroInfo": 5})", R"({"LightInfo": {"0": []}})", 0},
      {"not JSON", "{", "[", 0},
  };
  for (const Case& c : cases) {
    home_.WriteFile(folder + "macro.config", c.macros);
    home_.WriteFile(folder + "ovrin_light.config", c.lights);
    page->LoadPanelLists();
    EXPECT_EQ(page->MacroNames().size(), c.macroCount) << c.name;
    EXPECT_EQ(page->CustomLightNames().size(), 1u) << c.name;  // kept
    EXPECT_EQ(page->ModeCodes().size(), 31u) << c.name;
  }
  std::filesystem::remove(home_.path() / (folder + "macro.config"));
  std::filesystem::remove(home_.path() / (folder + "ovrin_light.config"));
  page->LoadPanelLists();
  EXPECT_TRUE(page->MacroNames().empty());
  EXPECT_EQ(page->CustomLightNames().size(), 1u);
}

TEST_F(KeyboardPageTest, DefaultProfileReplacesTheUsersAndRefreshesThePage) {
  ReassignKey10(home_);
  page->LoadProfile();
  page->SetSystemStages(3u << 16, 2u << 16, 0);
  page->SaveProfile();
  page->LoadDefaultProfile();
  EXPECT_TRUE(KeyCodeEntry::Equals(page->KeyList().at(10).current, page->KeyList()[10].defaults));
  const Json::Value saved = SavedEntry();
  EXPECT_EQ(JsonInt(saved["KeyList"][10], "Assignment"),
            JsonInt(saved["KeyList"][10], "DefaultAssignment"));
  EXPECT_EQ(JsonInt(saved["SystemStages"], "RepeatDelay"), 1);  // the template's
  auto* delay = dynamic_cast<DuiLib::COptionUI*>(manager_.FindControl("repeat_delay_check_1"));
  EXPECT_TRUE(delay->IsSelected());
}

TEST(KeyboardPageWithoutLayout, ColourOperationsStayInsideEmptyLists) {
  keyboardtest::TestKeyboard page;
  page.BuildPage();
  EXPECT_EQ(page.Leds().size(), 0u);
  page.FillCustomLightGroup(true);
  page.EffectBrightnessOnly();
  page.PaintCustomKey(3);
  page.MarkChangedKeys();
  page.SelectKey(5);
  EXPECT_EQ(page.GetClass(), std::string("QuillmarKeyboardDevice"));
}

}  // namespace

namespace {

// Serves the UI thread until `done` holds (bounded in real time).
bool PumpUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    platform::ProcessPendingMessages();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

// A key report from the keyboard's consumer interface reaches the reactive
// mode: the reported position's key flashes on the page.
TEST_F(KeyboardPageTest, KeyReportFlashesItsKeyButtonInMode7) {
  Open(1);
  PutBlock(1, Block(6, 0));
  page->SetDeviceType(DEVTYPE_KEYBOARD, 0);  // as the shell's arrival sets it
  page->OnDeviceConnected();
  page->SelectFunctionTab(1);
  LightInfo info = page->GetLightInfo();
  info.SelectItem = 7;
  info.Light = 4;
  info.MultiColor = 0;
  info.Red = 250;
  page->SetLightInfo(info);
  page->ApplyProfile();
  lighttest::LightThreadDriver driver(page->Thread(), clock_);
  driver.Steps(3);

  const int key = sim::SimKeyboard::KeyAtPosition(0x12);
  ASSERT_GE(key, 0);
  ASSERT_LT(key, 126);
  EXPECT_EQ(page->Leds().GetColor(static_cast<size_t>(key)).level, 0);
  page->OpenNotificationInterface(keyboard_->CablePaths().at(2), DEVTYPE_KEYBOARD);
  ASSERT_TRUE(page->notifyTransport.IsOpen());
  keyboard_->EmitNotification(0x0512);  // kept in the handle's input queue
  ASSERT_TRUE(PumpUntil([&] {
    driver.Step();
    return page->Leds().GetColor(static_cast<size_t>(key)).level > 0;
  }));
  page->PushLightFrame();
  EXPECT_EQ(page->Key(key)->GetLightColor() & 0xFF, 250u);  // red of the flash
  EXPECT_EQ(page->Leds().GetColor(static_cast<size_t>(key == 0 ? 1 : 0)).level, 0);
  page->Thread().StopLightThread();
}
