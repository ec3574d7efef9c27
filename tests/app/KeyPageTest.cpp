// The key page actions on an offscreen main window with the simulated
// keyboard and mouse: a change reaches the key list at once and the device
// and the profile file only when saved (macros first); the key capture, the
// left-button rule, cancel, default and the failures of a save.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "AppTestSupport.h"
#include "SimulatedWindowTest.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/keys/KeyAssignment.h"
#include "device/keys/KeyGroup.h"
#include "device/keys/SelectionKeyTables.h"
#include "device/RegisterDevicePages.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceKindTable.h"
#include "dui/control/CButtonUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListUI.h"
#include "dui/window/LanguageChangedMessage.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CLightControlUI.h"
#include "panels/RegisterPanels.h"
#include "platform/input/FakeCapture.h"
#include "platform/input/HookRecords.h"
#include "sim/SimKeyDevice.h"
#include "sim/SimulatedDevices.h"
#include "skin/SkinContract.h"
#include "storage/ShellServices.h"
#include "../device/keys/MacroFiles.h"

using namespace apptest;
using sim::SimulatedKind;

namespace {

constexpr uint8_t kMacroWrite = 0x15, kKeyTableWrite = 0x09;
constexpr UINT kKeyDown = 0x0100, kKeyUp = 0x0101;

struct ShownBox {
  std::string text;
  bool isId = false;
  HWND owner = nullptr;
};

class KeyPageTest : public SimulatedWindowTest<CMainWnd> {
 protected:
  void SetUp() override {
    SimulatedWindowTest::SetUp();
    RegisterPanelControls();
    SetMessageBoxHook([this](HWND owner, const DuiLib::CDuiString*, const DuiLib::CDuiString& text,
                             int, bool isId, int) {
      boxes.push_back({text.str(), isId, owner});
      return UINT{1};
    });
    previousCapture_ =
        platform::input::SetInputCaptureFactory(platform::input::FakeCaptureFactory(&capture));
    devices = std::make_unique<sim::SimulatedDevices>(
        std::vector{SimulatedKind::Keyboard, SimulatedKind::Mouse}, "");
    CreateMainWindow();
    ASSERT_TRUE(PumpUntil([&] {
      for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD})
        if (window->KindPages(kind).empty() || !Page(kind)->commandTransport.IsOpen()) return false;
      return true;
    }));
    SkipEndSessionPauses(*window);
    for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD}) Page(kind)->SetProfileName("keys");
    clock->Advance(2000);
    for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD}) {
      Page(kind)->SaveProfile();  // the profile file a key click reads
      Page(kind)->SelectFunctionTab(2);
    }
  }

  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SimulatedWindowTest::TearDown();
    platform::input::SetInputCaptureFactory(previousCapture_);
  }

  CQuillmarUSBDevice* Page(int kind) { return window->KindPages(kind).at(0); }
  CQuillmarKeyboardDevice* Keyboard() {
    return dynamic_cast<CQuillmarKeyboardDevice*>(Page(DEVKIND_KEYBOARD));
  }
  CQuillmarMouseDevice* Mouse() { return dynamic_cast<CQuillmarMouseDevice*>(Page(DEVKIND_MOUSE)); }
  CKeySetControlUI* Panel(int kind) {
    if (kind == DEVKIND_KEYBOARD) return dynamic_cast<CKeySetControlUI*>(Keyboard()->GetKeySetPanel());
    return dynamic_cast<CKeySetControlUI*>(Mouse()->GetKeySetPanel());
  }
  sim::SimKeyDevice* Sim(int kind) {
    return static_cast<sim::SimKeyDevice*>(
        devices->Find(kind == DEVKIND_MOUSE ? SimulatedKind::Mouse : SimulatedKind::Keyboard));
  }
  std::vector<KeyListEntry> Keys(int kind) {
    return kind == DEVKIND_KEYBOARD ? Keyboard()->GetKeyAssignments() : Mouse()->GetKeyAssignments();
  }
  KeyAssignment Current(int kind, size_t key) { return AssignmentOf(Keys(kind).at(key).current); }
  void Select(int kind) {
    for (int position = 0; position < 2; ++position)
      window->Devices().ShowDeviceOption(position, true, position == kind);
    ASSERT_EQ(window->GetSelectedDevice(), Page(kind));
  }
  std::string ProfileText(int kind) {
    std::ifstream in(Page(kind)->GetProfilePath().str());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A combo choice as the user makes it: with its itemselect notification.
  void Choose(int kind, const char* combo, int index) {
    auto* control = dynamic_cast<DuiLib::CComboUI*>(Panel(kind)->FindSubControl(combo));
    ASSERT_NE(control, nullptr) << combo;
    control->SelectItem(-1, false, false);
    control->SelectItem(index, false, true);
  }
  void ChooseFunction(int kind, int type) {
    Choose(kind, skin::KeySetControl_xml::keyset_function_combo, Panel(kind)->FindFunctionItem(type));
  }
  // A key typed while the key capture runs, as the desktop's capture reports it.
  void Type(UINT message, DWORD scanCode, bool extended) {
    KBDLLHOOKSTRUCT record;
    record.scanCode = scanCode;
    record.flags = extended ? LLKHF_EXTENDED : 0;
    EXPECT_EQ(capture.Key(message, record), 1) << "the key capture runs";
  }
  bool SaveButtonsEnabled(int kind) {
    bool all = true;
    for (const char* name : {skin::KeySetControl_xml::key_butt_keysave,
                             skin::KeySetControl_xml::key_butt_keycancel,
                             skin::KeySetControl_xml::key_butt_prosave})
      all = all && Panel(kind)->FindSubControl(name)->IsEnabled();
    return all;
  }
  // Whether the table the device holds carries an assignment's three bytes.
  static bool TableHolds(const std::vector<uint8_t>& table, KeyAssignment a) {
    for (size_t i = 0; i + 2 < table.size(); ++i)
      if (table[i] == a.group && table[i + 1] == a.value && table[i + 2] == a.code) return true;
    return false;
  }
  void WriteMacros(int kind, int macros, int events) {
    const std::string folder = Page(kind)->GetUserDataFolder().str();
    std::ofstream(folder + "macro.config") << keystest::MacroConfig(macros);
    for (int i = 0; i < macros; ++i)
      std::ofstream(folder + "m" + std::to_string(i) + ".mac") << keystest::MacFile(events);
    Page(kind)->LoadPanelLists();
  }

  // A click notification from the control, as the engine raises it.
  void Click(DuiLib::CControlUI* control) {
    DuiLib::TNotifyUI msg;
    msg.sType = "click";
    msg.pSender = control;
    window->Notify(msg);
  }

  std::vector<ShownBox> boxes;
  platform::input::FakeCaptureState capture;

 private:
  platform::input::InputCaptureFactory previousCapture_;
};

constexpr KeyAssignment kPlay{0x30, 0xCD, 0x00};

TEST_F(KeyPageTest, ApplyChangesTheKeyListOnlyAndSaveSendsMacrosThenTheTable) {
  Select(DEVKIND_KEYBOARD);
  WriteMacros(DEVKIND_KEYBOARD, 1, 3);
  std::vector<KeyListEntry> keys = Keys(DEVKIND_KEYBOARD);
  keys.at(20).current = {20, 0x70, 0, 0};  // a key that plays macro 0, so a save sends macros
  Keyboard()->SetKeyAssignments(keys);
  Page(DEVKIND_KEYBOARD)->SaveProfile();
  const std::vector<uint8_t> tableBefore = Sim(DEVKIND_KEYBOARD)->ActiveKeyTable();
  const std::string fileBefore = ProfileText(DEVKIND_KEYBOARD);
  EXPECT_TRUE(window->IsDeviceSwitchingEnabled());

  window->OnKeyButtonClick(10);
  EXPECT_TRUE(Panel(DEVKIND_KEYBOARD)->FindSubControl("keyset_layout")->IsVisible());
  EXPECT_FALSE(SaveButtonsEnabled(DEVKIND_KEYBOARD));
  ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_MEDIA);
  Choose(DEVKIND_KEYBOARD, "keyset_media_combo", 1);

  EXPECT_EQ(Current(DEVKIND_KEYBOARD, 10), kPlay);
  EXPECT_EQ(Sim(DEVKIND_KEYBOARD)->ActiveKeyTable(), tableBefore);
  EXPECT_EQ(ProfileText(DEVKIND_KEYBOARD), fileBefore);
  EXPECT_FALSE(window->IsDeviceSwitchingEnabled());
  EXPECT_TRUE(SaveButtonsEnabled(DEVKIND_KEYBOARD));
  // Another setting saved meanwhile (a lighting change) leaves the applied key out of the file.
  auto* light = dynamic_cast<CLightControlUI*>(Page(DEVKIND_KEYBOARD)->GetLightControl());
  ASSERT_NE(light, nullptr);
  light->SetBrightness(light->GetBrightness() == 1 ? 2 : 1);
  window->OnLightBrightnessChanged();
  EXPECT_NE(ProfileText(DEVKIND_KEYBOARD), fileBefore);
  EXPECT_EQ(ProfileText(DEVKIND_KEYBOARD).find(std::to_string(0x30CD00)), std::string::npos);
  EXPECT_EQ(Sim(DEVKIND_KEYBOARD)->ActiveKeyTable(), tableBefore);

  Sim(DEVKIND_KEYBOARD)->ClearRequests();
  window->SaveKeySettingsToDevice();
  const std::vector<uint8_t> commands = Sim(DEVKIND_KEYBOARD)->Commands();
  const auto macro = std::find(commands.begin(), commands.end(), kMacroWrite);
  const auto table = std::find(commands.begin(), commands.end(), kKeyTableWrite);
  ASSERT_NE(macro, commands.end());
  ASSERT_NE(table, commands.end());
  EXPECT_LT(macro - commands.begin(), table - commands.begin());
  EXPECT_TRUE(Sim(DEVKIND_KEYBOARD)->MacroImage().complete);
  EXPECT_TRUE(TableHolds(Sim(DEVKIND_KEYBOARD)->ActiveKeyTable(), kPlay));
  EXPECT_NE(ProfileText(DEVKIND_KEYBOARD).find(std::to_string(0x30CD00)), std::string::npos);
  auto* button = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(Keyboard()->FindSubControl("key_10"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetSetImageHidden(), 0);  // marked as changed
  EXPECT_TRUE(window->IsDeviceSwitchingEnabled());
  EXPECT_FALSE(SaveButtonsEnabled(DEVKIND_KEYBOARD));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(KeyPageTest, CapturedKeysBecomeKeyboardKeysOnPressesOnly) {
  Select(DEVKIND_KEYBOARD);
  CKeySetControlUI* panel = Panel(DEVKIND_KEYBOARD);
  struct Stroke {
    UINT message;
    DWORD scanCode;
    bool extended;
  };
  const Stroke ctrlDown{kKeyDown, 0x1D, false}, ctrlUp{kKeyUp, 0x1D, false},
      aDown{kKeyDown, 0x1E, false}, aUp{kKeyUp, 0x1E, false};
  struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    KeyAssignment expected;
    int option;
    const char* text;
  } cases[] = {
      {"Ctrl A, A released first", {ctrlDown, aDown, aUp, ctrlUp}, {0x20, 0x01, 0x04}, 1, "A"},
      {"Ctrl A, Ctrl released first", {ctrlDown, aDown, ctrlUp, aUp}, {0x20, 0x01, 0x04}, 1, "A"},
      {"right Alt alone", {{kKeyDown, 0x38, true}, {kKeyUp, 0x38, true}}, {0x20, 0x04, 0x00}, 3, ""},
      {"A without a modifier", {aDown, aUp}, {0x20, 0x00, 0x04}, 0, "A"},
  };
  // The key edit's focus starts the key capture.
  ::SendMessage(hwnd, UWM_HOOK_CONTROL_MSG, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->OnKeyButtonClick(12);
    ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_KEYBOARD);
    EXPECT_EQ(panel->GetModifierOption(), -1);
    for (const Stroke& s : c.strokes) Type(s.message, s.scanCode, s.extended);
    EXPECT_EQ(Current(DEVKIND_KEYBOARD, 12), c.expected);
    EXPECT_EQ(panel->GetModifierOption(), c.option);
    EXPECT_EQ(panel->GetKeyText().str(), c.text);
  }

  // A media key has no scan-code row: nothing changes.
  const KeyAssignment before = Current(DEVKIND_KEYBOARD, 12);
  const std::string textBefore = panel->GetKeyText().str();
  Type(kKeyDown, 0x22, true);
  EXPECT_EQ(Current(DEVKIND_KEYBOARD, 12), before);
  EXPECT_EQ(panel->GetKeyText().str(), textBefore);
  ::SendMessage(hwnd, UWM_HOOK_CONTROL_MSG, 0, 0);
}

TEST_F(KeyPageTest, TheOnlyLeftButtonIsRefusedAndEitherOfTwoCanBeSelected) {
  Select(DEVKIND_MOUSE);
  ASSERT_EQ(Current(DEVKIND_MOUSE, 0), (KeyAssignment{0x10, 0x01, 0}));
  window->OnKeyButtonClick(2);
  window->OnKeyButtonClick(0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "message_text_6");
  EXPECT_TRUE(boxes[0].isId);
  EXPECT_EQ(boxes[0].owner, hwnd);
  EXPECT_EQ(Panel(DEVKIND_MOUSE)->GetCurrentAssignment().key, Keys(DEVKIND_MOUSE)[2].current.key);

  // A number outside the mouse's list does nothing.
  window->OnKeyButtonClick(static_cast<int>(Keys(DEVKIND_MOUSE).size()));
  EXPECT_EQ(boxes.size(), 1u);

  // With a second left button either key can be edited.
  window->OnKeyButtonClick(2);
  ChooseFunction(DEVKIND_MOUSE, KEYFUNC_MOUSEKEY);
  Choose(DEVKIND_MOUSE, "keyset_mousekey_combo", 0);
  ASSERT_EQ(Current(DEVKIND_MOUSE, 2), (KeyAssignment{0x10, 0x01, 0}));
  window->OnKeyButtonClick(0);
  window->OnKeyButtonClick(2);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(KeyPageTest, CancelShowsTheAppliedKeyAndStaysUnsavedUntilTheListIsAsSent) {
  Select(DEVKIND_MOUSE);
  CKeySetControlUI* panel = Panel(DEVKIND_MOUSE);
  window->OnKeyButtonClick(3);
  const KeyAssignment sent = Current(DEVKIND_MOUSE, 3);
  ChooseFunction(DEVKIND_MOUSE, KEYFUNC_MOUSEFIRE);
  window->ApplyKeySetting();
  const KeyAssignment applied = Current(DEVKIND_MOUSE, 3);
  ASSERT_EQ(applied.group, 0x14);
  // The user changes the page without applying, then cancels.
  ChooseFunction(DEVKIND_MOUSE, KEYFUNC_MEDIA);
  Choose(DEVKIND_MOUSE, "keyset_media_combo", 3);
  ChooseFunction(DEVKIND_MOUSE, KEYFUNC_MOUSEFIRE);
  panel->SetEditText(CKeySetControlUI::Edit::FireInterval, "90");
  window->OnKeyCancelClicked();
  EXPECT_EQ(panel->GetFunctionTypeAt(panel->GetFunctionIndex()), KEYFUNC_MOUSEFIRE);
  EXPECT_EQ(panel->GetEditText(CKeySetControlUI::Edit::FireInterval).str(),
            std::to_string(applied.value));
  EXPECT_FALSE(window->IsDeviceSwitchingEnabled()) << "the applied key is still unsent";
  EXPECT_TRUE(SaveButtonsEnabled(DEVKIND_MOUSE));

  // Back to what was sent: nothing is left unsaved.
  window->OnKeyDefaultClicked();
  window->ApplyKeySetting();
  ASSERT_EQ(Current(DEVKIND_MOUSE, 3), sent);
  window->OnKeyCancelClicked();
  EXPECT_TRUE(window->IsDeviceSwitchingEnabled());
  EXPECT_FALSE(SaveButtonsEnabled(DEVKIND_MOUSE));
}

TEST_F(KeyPageTest, KeyboardDefaultSendsAndSavesYetLeavesTheButtonsEnabled) {
  Select(DEVKIND_KEYBOARD);
  window->OnKeyButtonClick(30);
  ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_SYSTEM);
  Choose(DEVKIND_KEYBOARD, "keyset_system_combo", 1);
  window->SaveKeySettingsToDevice();
  ASSERT_TRUE(TableHolds(Sim(DEVKIND_KEYBOARD)->ActiveKeyTable(), {0x40, 0x02, 0}));

  Sim(DEVKIND_KEYBOARD)->ClearRequests();
  window->OnKeyDefaultClicked();
  const KeyListEntry key = Keys(DEVKIND_KEYBOARD).at(30);
  EXPECT_TRUE(KeyCodeEntry::Equals(key.current, key.defaults));
  const std::vector<uint8_t> commands = Sim(DEVKIND_KEYBOARD)->Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), kKeyTableWrite), commands.end());
  EXPECT_FALSE(TableHolds(Sim(DEVKIND_KEYBOARD)->ActiveKeyTable(), {0x40, 0x02, 0}));
  EXPECT_EQ(ProfileText(DEVKIND_KEYBOARD).find(std::to_string(0x400200)), std::string::npos);
  EXPECT_FALSE(window->IsDeviceSwitchingEnabled());
  EXPECT_TRUE(SaveButtonsEnabled(DEVKIND_KEYBOARD));

  // The mouse's default only shows.
  Select(DEVKIND_MOUSE);
  window->OnKeyButtonClick(3);
  ChooseFunction(DEVKIND_MOUSE, KEYFUNC_MOUSEFIRE);
  const KeyAssignment applied = Current(DEVKIND_MOUSE, 3);
  window->OnKeyDefaultClicked();
  EXPECT_EQ(Current(DEVKIND_MOUSE, 3), applied);
  EXPECT_EQ(Panel(DEVKIND_MOUSE)->GetFunctionTypeAt(Panel(DEVKIND_MOUSE)->GetFunctionIndex()),
            KEYFUNC_DEFAULT);
}

TEST_F(KeyPageTest, MacrosTooLargeShowTheNumberAndSendNothingMore) {
  Select(DEVKIND_MOUSE);
  WriteMacros(DEVKIND_MOUSE, 1, 3000);
  std::vector<KeyListEntry> keys = Keys(DEVKIND_MOUSE);
  keys.at(3).current = {3, 0x70, 0, 0};
  Mouse()->SetKeyAssignments(keys);
  window->OnKeyButtonClick(4);
  ChooseFunction(DEVKIND_MOUSE, KEYFUNC_MEDIA);
  Choose(DEVKIND_MOUSE, "keyset_media_combo", 1);
  const std::string fileBefore = ProfileText(DEVKIND_MOUSE);
  Sim(DEVKIND_MOUSE)->ClearRequests();

  window->SaveKeySettingsToDevice();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0].isId);
  const int over = std::atoi(boxes[0].text.c_str() + boxes[0].text.find_first_of("0123456789"));
  EXPECT_GT(over, 0) << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find('%'), std::string::npos) << boxes[0].text;
  const std::vector<uint8_t> commands = Sim(DEVKIND_MOUSE)->Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), kMacroWrite), 0);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), kKeyTableWrite), 0);
  EXPECT_EQ(ProfileText(DEVKIND_MOUSE), fileBefore);
  EXPECT_FALSE(window->IsDeviceSwitchingEnabled());
}

TEST_F(KeyPageTest, UnplugBeforeSaveShowsTheFailureAndKeepsTheAssignments) {
  Select(DEVKIND_KEYBOARD);
  window->OnKeyButtonClick(10);
  ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_MEDIA);
  Choose(DEVKIND_KEYBOARD, "keyset_media_combo", 1);
  Sim(DEVKIND_KEYBOARD)->Unplug();
  window->SaveKeySettingsToDevice();
  // The macros' information read fails first (-1), then the table.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "message_text_7");
  EXPECT_EQ(boxes[1].text, "message_text_key_write_failed");
  EXPECT_TRUE(boxes[1].isId);
  // The page keeps the key for another try; the file keeps what the keyboard holds.
  EXPECT_EQ(Current(DEVKIND_KEYBOARD, 10), kPlay);
  EXPECT_EQ(ProfileText(DEVKIND_KEYBOARD).find(std::to_string(0x30CD00)), std::string::npos);
  EXPECT_FALSE(window->IsDeviceSwitchingEnabled());
  EXPECT_TRUE(SaveButtonsEnabled(DEVKIND_KEYBOARD));
}

// Choosing a function shows the entry Apply stores: the key's own value when it
// has that function, else the list's first entry; Save then sends exactly that.
TEST_F(KeyPageTest, AChosenFunctionShowsWhatIsStored) {
  struct Case {
    const char* name;
    int kind;
    int key;
    int type;
    const char* combo;
    KeyAssignment keyHas;  // group 0: the key's own assignment
    int shown;
    KeyAssignment stored;
  };
  const Case cases[] = {
      {"media: first entry", DEVKIND_KEYBOARD, 10, KEYFUNC_MEDIA, "keyset_media_combo", {}, 0,
       {0x30, 0x83, 0x01}},
      {"media: the key's own", DEVKIND_KEYBOARD, 10, KEYFUNC_MEDIA, "keyset_media_combo", kPlay,
       1, kPlay},
      {"system", DEVKIND_KEYBOARD, 11, KEYFUNC_SYSTEM, "keyset_system_combo", {}, 0,
       AssignmentOf(SystemKeyTable[0])},
      {"shortcut", DEVKIND_KEYBOARD, 12, KEYFUNC_COMBOKEY, "keyset_combokey_combo", {}, 0,
       AssignmentOf(CtrlShortcutKeyTable[0])},
      {"swing: left", DEVKIND_MOUSE, 3, KEYFUNC_MOUSESWING, "keyset_mouseswing_combo", {}, 0,
       {}},
      {"wheel: up", DEVKIND_MOUSE, 4, KEYFUNC_MOUSEWHEEL, "keyset_mousewheel_combo", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.kind);
    if (c.keyHas.group != 0) {
      std::vector<KeyListEntry> keys = Keys(c.kind);
      keys.at(c.key).current = {static_cast<uint16_t>(c.key), c.keyHas.group, c.keyHas.value,
                                c.keyHas.code};
      if (c.kind == DEVKIND_KEYBOARD) Keyboard()->SetKeyAssignments(keys);
    }
    window->OnKeyButtonClick(c.key);
    ChooseFunction(c.kind, c.type);
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(Panel(c.kind)->FindSubControl(c.combo));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), c.shown);
    const KeyAssignment applied = Current(c.kind, c.key);
    if (c.stored.group != 0) {
      EXPECT_EQ(applied, c.stored);
    }
    window->SaveKeySettingsToDevice();
    EXPECT_TRUE(TableHolds(Sim(c.kind)->ActiveKeyTable(), applied));
    // Shown again as stored: the direction box keeps the direction the key holds.
    window->OnKeyButtonClick(c.key);
    EXPECT_EQ(combo->GetCurSel(), c.shown);
  }
}

TEST_F(KeyPageTest, MacroFunctionWithoutMacrosShowsTheNoteAndLeavesNothingToSave) {
  Select(DEVKIND_KEYBOARD);
  CKeySetControlUI* panel = Panel(DEVKIND_KEYBOARD);
  ASSERT_EQ(panel->GetMacroCount(), 0);
  window->OnKeyButtonClick(10);
  const KeyAssignment before = Current(DEVKIND_KEYBOARD, 10);
  ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_MACRO);
  EXPECT_TRUE(panel->FindSubControl("keyset_macro_none_label")->IsVisible());
  EXPECT_FALSE(panel->FindSubControl("keyset_macro_combo")->IsVisible());
  EXPECT_EQ(Current(DEVKIND_KEYBOARD, 10), before);
  EXPECT_TRUE(window->IsDeviceSwitchingEnabled());
  EXPECT_FALSE(SaveButtonsEnabled(DEVKIND_KEYBOARD));

  // A macro made meanwhile (the macro page adds it to the list): the note goes
  // and the first macro is taken.
  WriteMacros(DEVKIND_KEYBOARD, 2, 1);
  panel->AddMacroItem("m0");
  panel->AddMacroItem("m1");
  EXPECT_FALSE(panel->FindSubControl("keyset_macro_none_label")->IsVisible());
  ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_MEDIA);
  ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_MACRO);
  EXPECT_EQ(panel->GetMacro(), 0);
  EXPECT_EQ(Current(DEVKIND_KEYBOARD, 10).group & 0xF0, 0x70);
  EXPECT_TRUE(SaveButtonsEnabled(DEVKIND_KEYBOARD));
}

TEST_F(KeyPageTest, KeyClicksNeedAPlainNumberAndTheRepeatTestClears) {
  Select(DEVKIND_KEYBOARD);
  window->OnKeyButtonClick(5);
  ASSERT_EQ(Panel(DEVKIND_KEYBOARD)->GetCurrentAssignment().key, 5);
  const struct {
    const char* name;
    int selected;
  } cases[] = {{"key_x", 5}, {"key_07", 5}, {"key_7x", 5}, {"key_", 5}, {"key_0", 0}, {"key_7", 7}};
  for (const auto& c : cases) {
    DuiLib::CButtonUI button;
    button.SetName(c.name);
    Click(&button);
    EXPECT_EQ(Panel(DEVKIND_KEYBOARD)->GetCurrentAssignment().key, c.selected) << c.name;
  }

  // The save button, named in any case, applies what the panel shows; its
  // "key_" prefix names no key.
  ChooseFunction(DEVKIND_KEYBOARD, KEYFUNC_MEDIA);
  auto* media = dynamic_cast<DuiLib::CComboUI*>(
      Panel(DEVKIND_KEYBOARD)->FindSubControl("keyset_media_combo"));
  ASSERT_NE(media, nullptr);
  media->SelectItem(1, false, false);  // shown, not yet applied
  ASSERT_NE(Current(DEVKIND_KEYBOARD, 7), kPlay);
  DuiLib::CButtonUI save;
  save.SetName("KEY_BUTT_KEYSAVE");
  Click(&save);
  EXPECT_EQ(Current(DEVKIND_KEYBOARD, 7), kPlay);
  EXPECT_EQ(Panel(DEVKIND_KEYBOARD)->GetCurrentAssignment().key, 7);

  DuiLib::CControlUI* input = Keyboard()->FindSubControl("repeat_input_richedit");
  DuiLib::CControlUI* clear = Keyboard()->FindSubControl("reset_repeat_btn");
  ASSERT_TRUE(input != nullptr && clear != nullptr);
  input->SetText("jjjjjjjj");
  Click(clear);
  EXPECT_EQ(input->GetText().str(), "");
}

TEST_F(KeyPageTest, OnlyTheMouseOffersDpiAndGunKeys) {
  for (int kind : {DEVKIND_KEYBOARD, DEVKIND_MOUSE}) {
    auto* functions = dynamic_cast<DuiLib::CComboUI*>(
        Panel(kind)->FindSubControl(skin::KeySetControl_xml::keyset_function_combo));
    ASSERT_NE(functions, nullptr);
    for (int type : {KEYFUNC_MOUSEDPI, KEYFUNC_GUNKEY}) {
      const int item = Panel(kind)->FindFunctionItem(type);
      ASSERT_GE(item, 0);
      EXPECT_EQ(functions->GetItemAt(item)->IsOwnVisible(), kind == DEVKIND_MOUSE) << kind << " " << type;
    }
  }
}

// The settings window's language change: the mouse's key rows (name and
// assignment), the keyboard's repeat delay label and its test field's hint,
// and the key name in the key panel are in the new language, whichever
// language came before.
TEST_F(KeyPageTest, KeyTextsFollowALanguageChange) {
  struct Row {
    int index;  // Language.config's order
    const char* left;
    const char* dpiUp;
    const char* delay;
    const char* hint;
    const char* leftArrow;
  };
  const Row rows[] = {
      {3, "左键", "DPI+", "重复延迟：500ms", "在此按住按键测试重复速度", "左方向键"},
      {0, "Ліва кнопка", "DPI вище", "Затримка повтору: 500ms",
       "Утримуйте клавішу тут, щоб перевірити повтор", "Стрілка ліворуч"},
      {2, "ปุ่มซ้าย", "เพิ่ม DPI", "ดีเลย์ก่อนซ้ำ: 500ms", "กดปุ่มค้างไว้ที่นี่เพื่อทดสอบการซ้ำ",
       "ลูกศรซ้าย"},
      {1, "Left button", "DPI up", "Repeat delay: 500ms", "Hold a key here to test the repeat",
       "Left arrow"},
  };
  Panel(DEVKIND_KEYBOARD)->SetKeyText("keyboard_key_Left");
  DuiLib::CControlUI* keyName = Panel(DEVKIND_KEYBOARD)->FindSubControl("keyset_keyboard_text_edit");
  ASSERT_NE(keyName, nullptr);
  auto* list = dynamic_cast<DuiLib::CListUI*>(Mouse()->FindSubControl("device_setkeyinfo_list"));
  auto* delay = Keyboard()->FindSubControl("repeat_delay_time_label1");
  auto* edit = dynamic_cast<DuiLib::CEditUI*>(Keyboard()->FindSubControl("repeat_input_richedit"));
  ASSERT_TRUE(list && delay && edit);
  auto cell = [&](int row, int column) {
    auto* cells = static_cast<DuiLib::IContainerUI*>(list->GetItemAt(row)->GetInterface("IContainer"));
    return cells->GetItemAt(column)->GetText().str();
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    ::SendMessage(window->GetHWND(), UWM_LANGUAGE_CHANGED_MSG, row.index, 0);
    ASSERT_EQ(list->GetCount(), CQuillmarMouseDevice::kMouseKeys);
    EXPECT_EQ(cell(0, 0), row.left);
    EXPECT_EQ(cell(0, 1), row.left);
    EXPECT_EQ(cell(5, 0), row.dpiUp);
    EXPECT_EQ(cell(5, 1), row.dpiUp);
    EXPECT_EQ(delay->GetText().str(), row.delay);
    EXPECT_EQ(edit->GetTipValue().str(), row.hint);
    EXPECT_EQ(keyName->GetText().str(), row.leftArrow);
  }
}

}  // namespace
