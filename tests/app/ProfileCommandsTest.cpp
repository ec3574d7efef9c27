// The profile bar's commands on the program's window with the four simulated
// devices: prompts through the message-box hook, files through the dialog
// fakes, time on the fake clock, and what each device received read from its
// simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "LightPageSupport.h"
#include "controls/RegisterControls.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keyboard/KeyboardParameterBlock.h"
#include "panels/CLightControlUI.h"
#include "dui/control/CButtonUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CResourceManager.h"
#include "panels/CVoice6533ControlUI.h"
#include "platform/desktop/FileDialog.h"
#include "sim/SimAudioChip.h"
#include "sim/SimKeyDevice.h"
#include "storage/CBasicProfiledata.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/ShellServices.h"
#include "tests/support/TempFolder.h"
#include "../device/keys/MacroFiles.h"

using namespace apptest;
using DuiLib::CDuiString;

namespace {

constexpr uint8_t kKeyTableWrite = 0x09, kMacroWrite = 0x15;

struct ShownBox {
  bool owned = false;
  bool titled = false;
  std::string text;
  int dpi = 0;
  bool isId = false;
  int buttons = -1;
};

class ProfileCommandsTest : public LightPageTest {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      DuiLib::RegisterCustomControls();
      DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                            CDeviceProfileUI::CreateControl);
      return true;
    }();
    (void)registered;
    SetMessageBoxHook([this](HWND owner, const CDuiString* title, const CDuiString& text, int dpi,
                             bool isId, int buttons) {
      boxes.push_back({owner != nullptr, title != nullptr, text.str(), dpi, isId, buttons});
      return answer;
    });
    previousOpen_ = platform::SetOpenFileDialog([this](const platform::OpenFileRequest& request) {
      openFilters = request.filters;
      return openAnswer;
    });
    previousSave_ = platform::SetSaveFileDialog([this](const platform::SaveFileRequest& request) {
      saveFilters = request.filters;
      ++saveShown;
      return saveAnswer;
    });
    LightPageTest::SetUp();
    if (HasFatalFailure()) return;
    for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
      ASSERT_NE(Profiles(kind), nullptr) << kind;
      // The pages work on the profiles their bars select.
      Page(kind)->SetProfileName(Profiles(kind)->GetSelectedProfileId());
      Page(kind)->LoadProfile();
    }
    ClearRequests();
  }

  void TearDown() override {
    platform::SetOpenFileDialog(previousOpen_);
    platform::SetSaveFileDialog(previousSave_);
    SetMessageBoxHook({});
    LightPageTest::TearDown();
  }

  CDeviceProfileUI* Profiles(int kind) { return Page(kind)->GetProfilePanel(); }
  DuiLib::CComboUI* Combo(int kind) {
    return dynamic_cast<DuiLib::CComboUI*>(window->GetPaintManager().FindSubControlByName(
        Page(kind), "device_profile_combo"));
  }
  std::vector<std::string> Names(int kind) {
    std::vector<std::string> names;
    for (int i = 0; i < Combo(kind)->GetCount(); ++i)
      names.push_back(Combo(kind)->GetItemAt(i)->GetText().str());
    return names;
  }
  std::string Folder(int kind) { return Page(kind)->GetUserDataFolder().str(); }
  Json::Value List(int kind) {
    return JsonFileHelper::ReadJsonFile(Folder(kind) + "ProfileList.ini");
  }
  std::string IdAt(int kind, int index) {
    return List(kind)["profilelist"][index]["profileUUID"].asString();
  }
  Json::Value ProfileFile(int kind, int index) {
    return JsonFileHelper::ReadJsonFile(Folder(kind) + IdAt(kind, index) + ".Json");
  }
  // A click on one of the page's profile buttons, as the engine raises it.
  void Click(int kind, const char* button) {
    DuiLib::CControlUI* control = window->GetPaintManager().FindSubControlByName(Page(kind), button);
    ASSERT_NE(control, nullptr) << button;
    window->GetPaintManager().SendNotify(control, DuiLib::DUI_MSGTYPE_CLICK);
  }
  // The user picks a profile in the combo: it selects and notifies.
  void Pick(int kind, int index) { Combo(kind)->SelectItem(index, false, true); }
  // Profiles added by the add button until the combo holds count of them.
  void AddProfilesUpTo(int kind, int count) {
    Select(kind);
    while (Combo(kind)->GetCount() < count) Click(kind, "device_add_btn");
    boxes.clear();
  }
  void NoSelectedDevice() {
    for (int position = 0; position < 4; ++position) window->Devices().ShowDeviceOption(position, true, false);
    ASSERT_EQ(window->GetSelectedDevice(), nullptr);
  }
  // Sessions since the last clear that carried the command (a block or a
  // table goes in several reports of one session).
  int Sessions(int kind, uint8_t command) {
    int sessions = 0;
    bool carried = false;
    for (uint8_t sent : Commands(kind)) {
      if (sent == kBegin) carried = false;
      if (sent == command) carried = true;
      if (sent == kEnd && carried) {
        ++sessions;
        carried = false;
      }
    }
    return sessions;
  }
  int BlockSessions(int kind) { return Sessions(kind, kWrite); }
  int TableSessions(int kind) { return Sessions(kind, kKeyTableWrite); }
  int MacroSessions(int kind) { return Sessions(kind, kMacroWrite); }
  std::vector<uint8_t> KeyboardBlock() {
    return Sim(DEVKIND_KEYBOARD)->Memory(0, kKeyboardParameterBlockSize);
  }
  void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes) texts.push_back(box.text);
    return texts;
  }

  UINT answer = 1;
  std::vector<ShownBox> boxes;
  std::optional<std::string> openAnswer;
  std::vector<platform::FileFilter> openFilters;
  std::optional<std::string> saveAnswer;
  std::vector<platform::FileFilter> saveFilters;
  int saveShown = 0;
  testsupport::TempFolder files;

 private:
  platform::OpenFileDialogFunction previousOpen_;
  platform::SaveFileDialogFunction previousSave_;
};

// The spread button opens and closes the selected page's profile menu; a
// name that matches it only without case does nothing.
TEST_F(ProfileCommandsTest, SpreadButtonTogglesTheSelectedPagesProfileMenu) {
  Select(DEVKIND_KEYBOARD);
  CDeviceProfileUI& profiles = *Profiles(DEVKIND_KEYBOARD);
  const bool shown = profiles.IsProfileMenuVisible();
  Click(DEVKIND_KEYBOARD, "profile_fun_spread_btn");
  EXPECT_NE(profiles.IsProfileMenuVisible(), shown);
  DuiLib::CButtonUI upper;
  upper.SetName("PROFILE_FUN_SPREAD_BTN");
  DuiLib::TNotifyUI click;
  click.sType = DuiLib::DUI_MSGTYPE_CLICK;
  click.pSender = &upper;
  window->Notify(click);
  EXPECT_NE(profiles.IsProfileMenuVisible(), shown);
  Click(DEVKIND_KEYBOARD, "profile_fun_spread_btn");
  EXPECT_EQ(profiles.IsProfileMenuVisible(), shown);
}

TEST_F(ProfileCommandsTest, QuickPicksApplyOnlyTheLastOne400msAfterIt) {
  AddProfilesUpTo(DEVKIND_KEYBOARD, 3);
  ClearRequests();
  Pick(DEVKIND_KEYBOARD, 1);
  clock->Advance(300);
  Pick(DEVKIND_KEYBOARD, 2);
  clock->Advance(399);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), std::vector<uint8_t>{});
  clock->Advance(1);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(),
            Folder(DEVKIND_KEYBOARD) + IdAt(DEVKIND_KEYBOARD, 2) + ".Json");
  EXPECT_EQ(List(DEVKIND_KEYBOARD)["profileselect"], 2);
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_EQ(TableSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_TRUE(boxes.empty());

  // Another device selected before the timer fires: the pick still goes to
  // the keyboard, and the mouse receives nothing.
  ClearRequests();
  Pick(DEVKIND_KEYBOARD, 0);
  Select(DEVKIND_MOUSE);
  clock->Advance(400);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(),
            Folder(DEVKIND_KEYBOARD) + IdAt(DEVKIND_KEYBOARD, 0) + ".Json");
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_EQ(TableSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_EQ(Commands(DEVKIND_MOUSE), std::vector<uint8_t>{});
}

// Picks within 400 ms apply once, to the picking combo's device, even when
// another device is selected meanwhile; a pick on another device applies the
// waiting one at once.
TEST_F(ProfileCommandsTest, APickOnAnotherDeviceAppliesTheWaitingOneAtOnce) {
  AddProfilesUpTo(DEVKIND_MOUSE, 2);
  AddProfilesUpTo(DEVKIND_KEYBOARD, 2);
  const auto on = [&](int kind, int index) {
    return Page(kind)->GetProfilePath().str() == Folder(kind) + IdAt(kind, index) + ".Json";
  };
  ASSERT_TRUE(on(DEVKIND_KEYBOARD, 1) && on(DEVKIND_MOUSE, 1)) << "each added one is shown";
  ClearRequests();
  for (int pick : {0, 1, 0}) {
    Pick(DEVKIND_KEYBOARD, pick);
    clock->Advance(150);
  }
  Select(DEVKIND_MOUSE);
  EXPECT_TRUE(on(DEVKIND_KEYBOARD, 1));
  clock->Advance(250);
  EXPECT_TRUE(on(DEVKIND_KEYBOARD, 0));
  clock->Advance(1000);
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_EQ(Commands(DEVKIND_MOUSE), std::vector<uint8_t>{});

  Pick(DEVKIND_KEYBOARD, 1);
  clock->Advance(100);
  Pick(DEVKIND_MOUSE, 0);
  EXPECT_TRUE(on(DEVKIND_KEYBOARD, 1)) << "applied at the mouse's pick";
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 2);
  EXPECT_TRUE(on(DEVKIND_MOUSE, 1));
  clock->Advance(400);
  EXPECT_TRUE(on(DEVKIND_MOUSE, 0));
  EXPECT_EQ(BlockSessions(DEVKIND_MOUSE), 1);
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 2);
}

// The window takes no timer while suspended: a pick that falls due then is
// applied at the timer's next period after the resume.
TEST_F(ProfileCommandsTest, APickDueWhileSuspendedIsAppliedAfterTheResume) {
  AddProfilesUpTo(DEVKIND_KEYBOARD, 2);
  const std::string before = Page(DEVKIND_KEYBOARD)->GetProfilePath().str();
  Pick(DEVKIND_KEYBOARD, 0);
  ::SendMessage(hwnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  ClearRequests();
  clock->Advance(400);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(), before);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), std::vector<uint8_t>{});

  ::SendMessage(hwnd, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  ClearRequests();
  clock->Advance(400);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(),
            Folder(DEVKIND_KEYBOARD) + IdAt(DEVKIND_KEYBOARD, 0) + ".Json");
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 1);
}

// A profile picked before a device's first connection has run (its tables
// still unread) reaches the device whole: the connection runs first, then the
// profile's block and key table go out, and nothing read at the connection
// replaces them afterwards.
TEST_F(ProfileCommandsTest, APickBeforeTheFirstConnectionEndsReachesTheDeviceWhole) {
  const auto tableHolds = [&](uint8_t group, uint8_t value) {
    const std::vector<uint8_t> table =
        static_cast<sim::SimKeyDevice*>(Sim(DEVKIND_KEYBOARD))->ActiveKeyTable();
    for (size_t i = 0; i + 2 < table.size(); i += 3)
      if (table[i] == group && table[i + 1] == value && table[i + 2] == 0) return true;
    return false;
  };
  AddProfilesUpTo(DEVKIND_KEYBOARD, 2);  // the keyboard is on the new profile
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.Light = info.Light == 1 ? 3 : 1; });
  const int light = Page(DEVKIND_KEYBOARD)->GetLightInfo().Light;
  auto* keyboard = dynamic_cast<CQuillmarKeyboardDevice*>(Page(DEVKIND_KEYBOARD));
  std::vector<KeyListEntry> keys = keyboard->GetKeyAssignments();
  keys.at(10).current = {10, 0x30, 0xCD, 0};  // a media key
  keyboard->SetKeyAssignments(keys);
  keyboard->SaveProfile();
  Pick(DEVKIND_KEYBOARD, 0);
  clock->Advance(400);
  ASSERT_FALSE(tableHolds(0x30, 0xCD));
  ASSERT_NE(KeyboardByte(KBP_BRIGHTNESS), light);

  // The next start: its pages have read nothing yet.
  Destroy();
  ASSERT_NO_FATAL_FAILURE(CreateMainWindow());
  ASSERT_TRUE(PumpUntil([&] {
    return !window->KindPages(DEVKIND_KEYBOARD).empty() &&
           Page(DEVKIND_KEYBOARD)->commandTransport.IsOpen();
  }));
  SkipEndSessionPauses(*window);
  ASSERT_FALSE(Page(DEVKIND_KEYBOARD)->IsConnectionFinished());
  Pick(DEVKIND_KEYBOARD, 1);
  clock->Advance(400);  // the pick falls due before the connection's 500 ms
  EXPECT_TRUE(Page(DEVKIND_KEYBOARD)->IsConnectionFinished());
  EXPECT_TRUE(tableHolds(0x30, 0xCD));
  EXPECT_EQ(KeyboardByte(KBP_BRIGHTNESS), light);
  clock->Advance(2000);
  EXPECT_TRUE(tableHolds(0x30, 0xCD));
  EXPECT_EQ(KeyboardByte(KBP_BRIGHTNESS), light);
  CBasicProfiledata::FlushAllSaves();
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 1)["Device"][0]["LightInfo"]["Light"], light);
}

TEST_F(ProfileCommandsTest, PickAppliedAfterAnUnplugKeepsPageAndListTogether) {
  AddProfilesUpTo(DEVKIND_KEYBOARD, 2);
  Pick(DEVKIND_KEYBOARD, 1);
  Sim(DEVKIND_KEYBOARD)->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return !Page(DEVKIND_KEYBOARD)->commandTransport.IsOpen(); }));
  ClearRequests();
  clock->Advance(400);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(),
            Folder(DEVKIND_KEYBOARD) + IdAt(DEVKIND_KEYBOARD, 1) + ".Json");
  EXPECT_EQ(List(DEVKIND_KEYBOARD)["profileselect"], 1);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), std::vector<uint8_t>{});
}

TEST_F(ProfileCommandsTest, PickRefusedByAChangedListFileLeavesTheDevice) {
  AddProfilesUpTo(DEVKIND_KEYBOARD, 2);
  const std::string before = Page(DEVKIND_KEYBOARD)->GetProfilePath().str();
  Pick(DEVKIND_KEYBOARD, 1);
  // Another program left a list of another length meanwhile.
  Json::Value list = List(DEVKIND_KEYBOARD);
  list["profilelist"].append(list["profilelist"][0]);
  JsonFileHelper::WriteStyledJsonFile(list, Folder(DEVKIND_KEYBOARD) + "ProfileList.ini");
  ClearRequests();
  clock->Advance(400);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(), before);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), std::vector<uint8_t>{});
}

TEST_F(ProfileCommandsTest, PickOnTheHeadsetReachesTheAudioChip) {
  AddProfilesUpTo(DEVKIND_HEADSET, 2);
  Pick(DEVKIND_HEADSET, 0);  // the add moved the headset to the new profile
  clock->Advance(400);
  Json::Value second = ProfileFile(DEVKIND_HEADSET, 1);
  second["Device"][0]["SystemSetStages"]["EqType"] = 5;
  JsonFileHelper::WriteStyledJsonFile(second, Folder(DEVKIND_HEADSET) + IdAt(DEVKIND_HEADSET, 1) + ".Json");
  Select(DEVKIND_HEADSET);
  devices->Chip()->ClearWrites();
  Pick(DEVKIND_HEADSET, 1);
  clock->Advance(400);
  std::vector<std::string> written;
  for (const auto& write : devices->Chip()->Writes()) written.push_back(write.name);
  EXPECT_NE(std::find(written.begin(), written.end(), "EQ_Slider1"), written.end());
  auto* voice = dynamic_cast<CVoice6533ControlUI*>(
      window->GetPaintManager().FindSubControlByName(Page(DEVKIND_HEADSET), "Voice6533ControlItem"));
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetSelectedEqPreset(), 5);
}

TEST_F(ProfileCommandsTest, ConfirmedOperationsAskFirstAndNeedADevice) {
  struct Case {
    const char* button;
    const char* prompt;
    int countAfter;  // of two profiles, confirmed
  } cases[] = {
      {"device_add_btn", "message_text_27", 3},
      {"device_copy_btn", "message_text_26", 3},
      {"device_sub_btn", "message_text_29", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    answer = 1;
    AddProfilesUpTo(DEVKIND_MOUSE, 2);
    while (Combo(DEVKIND_MOUSE)->GetCount() > 2) {
      Combo(DEVKIND_MOUSE)->SelectItem(Combo(DEVKIND_MOUSE)->GetCount() - 1, false, false);
      Click(DEVKIND_MOUSE, "device_sub_btn");
    }
    Select(DEVKIND_MOUSE);
    boxes.clear();
    answer = 0;
    Click(DEVKIND_MOUSE, c.button);
    EXPECT_EQ(Combo(DEVKIND_MOUSE)->GetCount(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.prompt);
    EXPECT_TRUE(boxes[0].owned && boxes[0].isId && !boxes[0].titled);
    EXPECT_EQ(boxes[0].buttons, 1);
    EXPECT_EQ(boxes[0].dpi, window->GetDPI());

    // No device: the prompt, then nothing.
    answer = 1;
    NoSelectedDevice();
    Click(DEVKIND_MOUSE, c.button);
    EXPECT_EQ(Combo(DEVKIND_MOUSE)->GetCount(), 2);
    EXPECT_EQ(boxes.size(), 2u);

    Select(DEVKIND_MOUSE);
    Click(DEVKIND_MOUSE, c.button);
    EXPECT_EQ(Combo(DEVKIND_MOUSE)->GetCount(), c.countAfter);
  }
}

TEST_F(ProfileCommandsTest, DeleteMovesTheDeviceToTheSurvivingProfile) {
  AddProfilesUpTo(DEVKIND_KEYBOARD, 2);
  for (int index : {1, 0}) {
    Pick(DEVKIND_KEYBOARD, index);
    clock->Advance(400);
  }
  const std::vector<uint8_t> firstBlock = KeyboardBlock();
  Pick(DEVKIND_KEYBOARD, 1);
  clock->Advance(400);
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.Light = info.Light == 1 ? 3 : 1; });
  ASSERT_NE(KeyboardBlock(), firstBlock);
  const std::string deleted = Folder(DEVKIND_KEYBOARD) + IdAt(DEVKIND_KEYBOARD, 1) + ".Json";
  const std::string survivor = Folder(DEVKIND_KEYBOARD) + IdAt(DEVKIND_KEYBOARD, 0) + ".Json";

  Click(DEVKIND_KEYBOARD, "device_sub_btn");
  EXPECT_EQ(Combo(DEVKIND_KEYBOARD)->GetCount(), 1);
  EXPECT_EQ(Combo(DEVKIND_KEYBOARD)->GetCurSel(), 0);
  EXPECT_FALSE(std::filesystem::exists(deleted));
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(), survivor);
  EXPECT_EQ(KeyboardBlock(), firstBlock);
  EXPECT_EQ(TableSessions(DEVKIND_KEYBOARD), 1);

  // The next change goes to the surviving profile; the deleted file stays gone.
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.Speed = info.Speed == 1 ? 2 : 1; });
  CBasicProfiledata::FlushAllSaves();
  EXPECT_FALSE(std::filesystem::exists(deleted));
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 0)["Device"][0]["LightInfo"]["Speed"],
            Page(DEVKIND_KEYBOARD)->GetLightInfo().Speed);
}

TEST_F(ProfileCommandsTest, AddMovesComboListAndDeviceToTheNewProfileTogether) {
  Select(DEVKIND_KEYBOARD);
  ASSERT_EQ(Combo(DEVKIND_KEYBOARD)->GetCount(), 1);
  // The first profile differs from the template the new one is made from.
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.Light = info.Light == 1 ? 3 : 1; });
  const std::vector<uint8_t> firstBlock = KeyboardBlock();
  const int firstSpeed = ProfileFile(DEVKIND_KEYBOARD, 0)["Device"][0]["LightInfo"]["Speed"].asInt();

  Click(DEVKIND_KEYBOARD, "device_add_btn");
  ASSERT_EQ(Combo(DEVKIND_KEYBOARD)->GetCount(), 2);
  EXPECT_EQ(Combo(DEVKIND_KEYBOARD)->GetCurSel(), 1);
  EXPECT_EQ(List(DEVKIND_KEYBOARD)["profileselect"], 1);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(),
            Folder(DEVKIND_KEYBOARD) + IdAt(DEVKIND_KEYBOARD, 1) + ".Json");
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_EQ(TableSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_NE(KeyboardBlock(), firstBlock);
  // A new profile keeps the keyboard lit as it shipped (the wave), and the panel shows it so.
  EXPECT_EQ(KeyboardBlock()[KBP_MODE], 1);
  EXPECT_EQ(KeyboardBlock()[KBP_COLOURFUL], 1);
  auto* light = dynamic_cast<CLightControlUI*>(Page(DEVKIND_KEYBOARD)->GetLightControl());
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->GetMode(), 1);
  EXPECT_EQ(light->GetMultiColor(), 1);

  // The next change goes to the new profile, and the next start opens it.
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.Speed = info.Speed == 1 ? 2 : 1; });
  CBasicProfiledata::FlushAllSaves();
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 1)["Device"][0]["LightInfo"]["Speed"],
            Page(DEVKIND_KEYBOARD)->GetLightInfo().Speed);
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 0)["Device"][0]["LightInfo"]["Speed"], firstSpeed);
  Profiles(DEVKIND_KEYBOARD)->InitProfiles();
  EXPECT_EQ(Combo(DEVKIND_KEYBOARD)->GetCurSel(), 1);

  // A refused add (the list file changed behind the combo) leaves the device alone.
  Json::Value list = List(DEVKIND_KEYBOARD);
  list["profilelist"].append(list["profilelist"][0]);
  JsonFileHelper::WriteStyledJsonFile(list, Folder(DEVKIND_KEYBOARD) + "ProfileList.ini");
  ClearRequests();
  Click(DEVKIND_KEYBOARD, "device_add_btn");
  EXPECT_EQ(Combo(DEVKIND_KEYBOARD)->GetCount(), 2);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), std::vector<uint8_t>{});
}

TEST_F(ProfileCommandsTest, ResetAsksThenForgetsColoursAndRewritesTheProfile) {
  const std::string colours = window->GetUserDataFolder() + "color_option_info.config";
  const auto keep = [&] { WriteText(colours, "{}"); };
  AddProfilesUpTo(DEVKIND_KEYBOARD, 2);
  Pick(DEVKIND_KEYBOARD, 1);
  clock->Advance(400);
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.Light = info.Light == 1 ? 3 : 1; });
  CBasicProfiledata::FlushAllSaves();
  const Json::Value changed = ProfileFile(DEVKIND_KEYBOARD, 1);
  window->SetDeviceSwitchingEnabled(0, 0);
  ClearRequests();

  // Cancelled: nothing at all.
  keep();
  answer = 0;
  Click(DEVKIND_KEYBOARD, "device_reset_btn");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"message_text_22"});
  EXPECT_TRUE(std::filesystem::exists(colours));
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 1), changed);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), std::vector<uint8_t>{});
  EXPECT_FALSE(window->IsDeviceSwitchingEnabled());

  // No device: only the colour memory goes, and switching is allowed again.
  answer = 1;
  NoSelectedDevice();
  Click(DEVKIND_KEYBOARD, "device_reset_btn");
  EXPECT_FALSE(std::filesystem::exists(colours));
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 1), changed);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), std::vector<uint8_t>{});
  EXPECT_TRUE(window->IsDeviceSwitchingEnabled());

  // The keyboard: its profile back to the template, sent with the key table.
  keep();
  Select(DEVKIND_KEYBOARD);
  window->SetDeviceSwitchingEnabled(0, 0);
  Click(DEVKIND_KEYBOARD, "device_reset_btn");
  EXPECT_FALSE(std::filesystem::exists(colours));
  Json::Value expected = JsonFileHelper::ReadJsonFile(Page(DEVKIND_KEYBOARD)->GetDefaultProfilePath());
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 1)["Device"], expected["Device"]);
  EXPECT_EQ(ProfileFile(DEVKIND_KEYBOARD, 1)["profilename"], Names(DEVKIND_KEYBOARD)[1]);
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetLightInfo().Light,
            expected["Device"][0]["LightInfo"]["Light"].asInt());
  EXPECT_GE(BlockSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_EQ(TableSessions(DEVKIND_KEYBOARD), 1);
  EXPECT_TRUE(window->IsDeviceSwitchingEnabled());
}

TEST_F(ProfileCommandsTest, RestoreDefaultsOnTheMouseSendsTableAndBlockButNoMacros) {
  Select(DEVKIND_MOUSE);
  const std::string folder = Folder(DEVKIND_MOUSE);
  WriteText(folder + "macro.config", keystest::MacroConfig(1));
  WriteText(folder + "m0.mac", keystest::MacFile(3));
  Click(DEVKIND_MOUSE, "default_btn");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"message_text_22"});
  EXPECT_EQ(BlockSessions(DEVKIND_MOUSE), 1);
  EXPECT_EQ(TableSessions(DEVKIND_MOUSE), 1);
  EXPECT_EQ(MacroSessions(DEVKIND_MOUSE), 0);
}

TEST_F(ProfileCommandsTest, ImportTakesOnlyProfiles) {
  Select(DEVKIND_MOUSE);
  std::filesystem::create_directories(files.path() / "folder.json");
  WriteText(files.str() + "/noid.json", R"({"profilename": "x", "Device": []})");
  WriteText(files.str() + "/nullid.json", R"({"profilename": "x", "profileUUID": null})");
  WriteText(files.str() + "/array.json", R"([{"profilename": "x", "profileUUID": "y"}])");
  WriteText(files.str() + "/text.json", "profilename profileUUID");
  WriteText(files.str() + "/good.json", R"({"profilename": "x", "profileUUID": "y", "Device": []})");
  const std::string refused[] = {"noid.json", "nullid.json", "array.json", "text.json",
                                 "folder.json", "missing.json"};
  for (const std::string& name : refused) {
    openAnswer = files.str() + "/" + name;
    Click(DEVKIND_MOUSE, "device_import_btn");
    EXPECT_EQ(Combo(DEVKIND_MOUSE)->GetCount(), 1) << name;
  }
  openAnswer.reset();  // cancelled
  Click(DEVKIND_MOUSE, "device_import_btn");
  EXPECT_EQ(Combo(DEVKIND_MOUSE)->GetCount(), 1);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(openFilters.size(), 1u);
  EXPECT_EQ(openFilters[0].patterns, std::vector<std::string>{"*.json"});

  openAnswer = files.str() + "/good.json";
  Click(DEVKIND_MOUSE, "device_import_btn");
  EXPECT_EQ(Names(DEVKIND_MOUSE).back(), "good");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileCommandsTest, ExportWritesTheSelectedProfileAndImportBringsItBack) {
  AddProfilesUpTo(DEVKIND_MOUSE, 2);
  std::filesystem::create_directories(files.path() / "taken.json" / "inside");
  // Cancelled, an empty path, a path that cannot be written: nothing.
  for (const std::optional<std::string>& path :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>(files.str() + "/taken.json"),
        std::optional<std::string>(files.str() + "/no/such/folder.json")}) {
    saveAnswer = path;
    Click(DEVKIND_MOUSE, "device_export_btn");
  }
  EXPECT_EQ(saveShown, 4);
  EXPECT_TRUE(std::filesystem::is_directory(files.path() / "taken.json" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(files.path() / "no"));
  EXPECT_TRUE(trace.Contains("could not be written"));
  ASSERT_EQ(saveFilters.size(), 1u);
  EXPECT_EQ(saveFilters[0].patterns, std::vector<std::string>{"*.json"});

  Profiles(DEVKIND_MOUSE)->SelectProfile(1, false);
  Json::Value exported = ProfileFile(DEVKIND_MOUSE, 1);
  saveAnswer = files.str() + "/Racing.json";
  Click(DEVKIND_MOUSE, "device_export_btn");
  EXPECT_EQ(JsonFileHelper::ReadJsonFile(*saveAnswer), exported);

  openAnswer = saveAnswer;
  Click(DEVKIND_MOUSE, "device_import_btn");
  EXPECT_EQ(Names(DEVKIND_MOUSE), (std::vector<std::string>{Names(DEVKIND_MOUSE)[0],
                                                            Names(DEVKIND_MOUSE)[1], "Racing"}));
  const Json::Value imported = ProfileFile(DEVKIND_MOUSE, 2);
  EXPECT_EQ(imported["profilename"], "Racing");
  EXPECT_NE(imported["profileUUID"], exported["profileUUID"]);
  EXPECT_EQ(imported["Device"], exported["Device"]);
  EXPECT_TRUE(boxes.empty());

  // No device: no dialog.
  NoSelectedDevice();
  Click(DEVKIND_MOUSE, "device_export_btn");
  EXPECT_EQ(saveShown, 5);
}

TEST_F(ProfileCommandsTest, RenameTellsWhyItRefuses) {
  Select(DEVKIND_MOUSE);
  AddProfilesUpTo(DEVKIND_MOUSE, 2);
  Profiles(DEVKIND_MOUSE)->SelectProfile(1, false);
  auto* edit = dynamic_cast<DuiLib::CEditUI*>(
      window->GetPaintManager().FindSubControlByName(Page(DEVKIND_MOUSE), "device_profile_name_edit"));
  ASSERT_NE(edit, nullptr);
  const std::string other = Names(DEVKIND_MOUSE)[0];
  struct Case {
    std::string name;
    std::vector<std::string> shown;
  } cases[] = {
      {"", {}},
      {other, {"message_text_5"}},
      {"   ", {"message_text_25"}},
      {"Mine", {}},
  };
  for (const Case& c : cases) {
    boxes.clear();
    edit->SetText(c.name);
    Click(DEVKIND_MOUSE, "device_profile_edit_save_btn");
    EXPECT_EQ(BoxTexts(), c.shown) << c.name;
    for (const ShownBox& box : boxes) EXPECT_TRUE(!box.owned && box.isId && box.buttons == 0);
  }
  EXPECT_EQ(Names(DEVKIND_MOUSE)[1], "Mine");
  EXPECT_EQ(ProfileFile(DEVKIND_MOUSE, 1)["profilename"], "Mine");
}

TEST_F(ProfileCommandsTest, LanguageChangeRenamesDefaultNamesOnEveryPage) {
  // The window started in language 0; each page holds a default name and a
  // name of the user's.
  for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    AddProfilesUpTo(kind, 2);
    Profiles(kind)->SelectProfile(1, false);
    ASSERT_EQ(Profiles(kind)->RenameSelectedProfile("Mine"), 1);
    ASSERT_EQ(Names(kind)[0], "Профіль 1");
  }
  ::SendMessage(hwnd, UWM_LANGUAGE_CHANGED_MSG, 1, 0);
  for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Names(kind), (std::vector<std::string>{"Profile 1", "Mine"}));
    EXPECT_EQ(List(kind)["profilelist"][0]["profilename"], "Profile 1");
    EXPECT_EQ(ProfileFile(kind, 0)["profilename"], "Profile 1");
    EXPECT_EQ(ProfileFile(kind, 1)["profilename"], "Mine");
    EXPECT_EQ(List(kind)["profilename"], "Mine");
  }

  // Nothing connected: nothing renamed.
  for (SimulatedKind kind : {SimulatedKind::Keyboard, SimulatedKind::Mouse,
                             SimulatedKind::MousePad, SimulatedKind::Headset})
    devices->Find(kind)->Unplug();
  ASSERT_TRUE(PumpUntil([&] {
    for (const DeviceMatchEntry& entry : window->DeviceEntries())
      if (entry.connected.load()) return false;
    return true;
  }));
  ::SendMessage(hwnd, UWM_LANGUAGE_CHANGED_MSG, 3, 0);
  for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    EXPECT_EQ(Names(kind)[0], "Profile 1") << kind;
    EXPECT_EQ(ProfileFile(kind, 0)["profilename"], "Profile 1") << kind;
  }
}

TEST_F(ProfileCommandsTest, OversizedMacrosShowTheTranslatedCountSafely) {
  // A translation whose conversions do not match the one number passed.
  const std::string language = files.str() + "/lan_test.xml";
  WriteText(language,
            R"(<?xml version="1.0" encoding="UTF-8"?><Language>)"
            R"(<Text id="message_text_16" value="%s %d %d"/></Language>)");
  ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadLanguage(language.c_str()));
  const std::string folder = Folder(DEVKIND_KEYBOARD);
  WriteText(folder + "macro.config", keystest::MacroConfig(1));
  WriteText(folder + "m0.mac", keystest::MacFile(3000));
  Page(DEVKIND_KEYBOARD)->LoadPanelLists();
  auto* keyboard = dynamic_cast<CQuillmarKeyboardDevice*>(Page(DEVKIND_KEYBOARD));
  std::vector<KeyListEntry> keys = keyboard->GetKeyAssignments();
  keys.at(20).current = {20, 0x70, 0, 0};  // plays macro 0
  keyboard->SetKeyAssignments(keys);
  Page(DEVKIND_KEYBOARD)->SaveProfile();
  Click(DEVKIND_KEYBOARD, "device_copy_btn");
  boxes.clear();
  ClearRequests();

  Pick(DEVKIND_KEYBOARD, 1);
  clock->Advance(400);
  window->ApplyLanguage(window->Language().Current());
  ASSERT_EQ(boxes.size(), 1u);
  const std::string& text = boxes[0].text;
  EXPECT_FALSE(boxes[0].isId);
  EXPECT_EQ(boxes[0].buttons, 0);
  ASSERT_EQ(text.rfind("%s ", 0), 0u) << text;
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 3), " %d") << text;
  EXPECT_GT(std::atoi(text.c_str() + 3), 0) << text;
  // The command stops before the key table.
  EXPECT_EQ(MacroSessions(DEVKIND_KEYBOARD), 0);
  EXPECT_EQ(TableSessions(DEVKIND_KEYBOARD), 0);
  EXPECT_EQ(BlockSessions(DEVKIND_KEYBOARD), 1);
}

}  // namespace

// Every import and export dialog of the window: titled in the current
// language (its English text where the language file lacks the id, never the
// id), owned by the main window, opening in the user's documents folder.
TEST_F(ProfileCommandsTest, FileDialogsAreTitledInTheLanguageAndOwnedByTheWindow) {
  struct Dialog {
    int kind;
    void (CMainWnd::*open)();
    const char* english;
    const char* chinese;
  };
  const Dialog dialogs[] = {
      {DEVKIND_KEYBOARD, &CMainWnd::OnImportProfile, "Import profile", "导入配置"},
      {DEVKIND_KEYBOARD, &CMainWnd::OnExportProfile, "Export profile", "导出配置"},
      {DEVKIND_KEYBOARD, &CMainWnd::OnMacroImportClicked, "Import macro", "导入宏"},
      {DEVKIND_KEYBOARD, &CMainWnd::OnMacroExportClicked, "Export macro", "导出宏"},
      {DEVKIND_MOUSE, &CMainWnd::OnShootImportClicked, "Import recoil file", "导入压枪文件"},
      {DEVKIND_MOUSE, &CMainWnd::OnShootExportClicked, "Export recoil file", "导出压枪文件"},
  };
  struct Shown {
    std::string title;
    HWND owner = nullptr;
    std::string folder;
  };
  std::vector<Shown> shown;
  platform::SetOpenFileDialog([&](const platform::OpenFileRequest& request) {
    shown.push_back({request.title, request.owner, request.folder});
    return std::optional<std::string>();
  });
  platform::SetSaveFileDialog([&](const platform::SaveFileRequest& request) {
    shown.push_back({request.title, request.owner, request.folder});
    return std::optional<std::string>();
  });
  Select(DEVKIND_KEYBOARD);
  window->OnMacroAddClicked();  // export needs a selected macro

  const std::string noIds = files.str() + "/lan_no_titles.xml";
  WriteText(noIds, R"(<?xml version="1.0" encoding="UTF-8"?><Language>)"
                   R"(<Text id="confirm_text" value="OK"/></Language>)");
  struct Language {
    const char* name;
    std::function<void()> apply;
    bool chinese;
  };
  const Language languages[] = {
      {"English", [&] { ::SendMessage(hwnd, UWM_LANGUAGE_CHANGED_MSG, 1, 0); }, false},
      {"Chinese", [&] { ::SendMessage(hwnd, UWM_LANGUAGE_CHANGED_MSG, 3, 0); }, true},
      {"a file without the ids",
       [&] { ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadLanguage(noIds.c_str())); },
       false},
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.name);
    language.apply();
    for (const Dialog& dialog : dialogs) {
      const std::string expected = language.chinese ? dialog.chinese : dialog.english;
      SCOPED_TRACE(expected);
      Select(dialog.kind);
      shown.clear();
      (window.get()->*dialog.open)();
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].title, expected);
      EXPECT_EQ(shown[0].owner, hwnd);
      EXPECT_FALSE(shown[0].folder.empty());
      EXPECT_EQ(shown[0].folder, platform::UserDocumentsFolder());
    }
  }
}
