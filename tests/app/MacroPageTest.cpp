// The macro page actions on an offscreen main window with the simulated
// keyboard and mouse: recordings through the input hook (a fake capture
// feeds it), their start and end in every way they can end, the stop
// button's own click, inserted actions, and the macro list's add, rename,
// delete (with its key renumbering in every profile), import and export.
#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <deque>
#include <filesystem>
#include <map>

#include "HookSink.h"
#include "ScreenshotFolder.h"
#include "SimulatedWindowTest.h"
#include "controls/RegisterControls.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CResourceManager.h"
#include "dui/render/WindowRender.h"
#include "dui/window/CWindowWnd.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/RegisterPanels.h"
#include "platform/desktop/FileDialog.h"
#include "platform/input/FakeCapture.h"
#include "platform/json/JsonStyledWriter.h"
#include "sim/SimKeyDevice.h"
#include "storage/CBasicProfiledata.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonAccess.h"
#include "storage/JsonReader.h"
#include "storage/MacroFiles.h"
#include "storage/ShellServices.h"
#include "tests/support/FileText.h"
#include "tests/support/ReadFaultScope.h"
#include "tests/support/TempFolder.h"

namespace apptest {
namespace {

using sim::SimulatedKind;
using Strings = std::vector<std::string>;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
namespace fs = std::filesystem;

constexpr uint8_t kMacroWrite = 0x15, kKeyTableWrite = 0x09;
constexpr DWORD kScanA = 0x1E, kScanB = 0x30;

class MacroPageTest : public SimulatedWindowTest<CMainWnd> {
 protected:
  void SetUp() override {
    // As the program starts: its own controls and the profile selector.
    static const bool registered = [] {
      DuiLib::RegisterCustomControls();
      DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                            CDeviceProfileUI::CreateControl);
      return true;
    }();
    (void)registered;
    // A data folder of the test's own: profiles and macros start from the templates.
    if (const char* home = std::getenv("XDG_DATA_HOME")) previousDataHome_ = home;
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    SimulatedWindowTest::SetUp();
    RegisterPanelControls();
    CMacroControlUI::ResetRepeatGuardsForTests();
    previousCapture_ =
        platform::input::SetInputCaptureFactory(platform::input::FakeCaptureFactory(&fake));
    SetMessageBoxHook([this](HWND, const DuiLib::CDuiString*, const DuiLib::CDuiString& text, int,
                             bool, int) {
      boxes.push_back(text.str());
      if (answers.empty()) return UINT{1};
      const UINT answer = answers.front();
      answers.pop_front();
      return answer;
    });
    devices = std::make_unique<sim::SimulatedDevices>(
        std::vector{SimulatedKind::Keyboard, SimulatedKind::Mouse}, state.str());
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow());
    ASSERT_TRUE(PumpUntil([&] {
      for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD})
        if (window->KindPages(kind).empty() || !Page(kind)->commandTransport.IsOpen()) return false;
      return true;
    }));
    for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD}) SkipEndSessionPause(*Page(kind));
    clock->Advance(2000);
    for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD}) Page(kind)->SaveProfile();
    Select(DEVKIND_KEYBOARD);
  }

  void TearDown() override {
    SimulatedWindowTest::TearDown();
    platform::input::SetInputCaptureFactory(previousCapture_);
    SetMessageBoxHook(nullptr);
    platform::SetOpenFileDialog({});
    platform::SetSaveFileDialog({});
    setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
  }

  CQuillmarUSBDevice* Page(int kind) { return window->KindPages(kind).at(0); }
  CMacroControlUI* Panel(int kind) {
    return dynamic_cast<CMacroControlUI*>(Page(kind)->FindSubControl("MacroControlItem"));
  }
  CKeySetControlUI* KeyPanel(int kind) {
    if (kind == DEVKIND_KEYBOARD)
      return dynamic_cast<CKeySetControlUI*>(
          dynamic_cast<CQuillmarKeyboardDevice*>(Page(kind))->GetKeySetPanel());
    return dynamic_cast<CKeySetControlUI*>(
        dynamic_cast<CQuillmarMouseDevice*>(Page(kind))->GetKeySetPanel());
  }
  sim::SimKeyDevice* Sim(int kind) {
    return static_cast<sim::SimKeyDevice*>(
        devices->Find(kind == DEVKIND_MOUSE ? SimulatedKind::Mouse : SimulatedKind::Keyboard));
  }
  DuiLib::CListUI* List(int kind, const char* name) {
    return dynamic_cast<DuiLib::CListUI*>(Panel(kind)->FindSubControl(name));
  }
  DuiLib::CListUI* Names(int kind) { return List(kind, "macro_name_list"); }
  DuiLib::CListUI* Actions(int kind) { return List(kind, "macro_action_list"); }
  void Select(int kind) {
    for (int position = 0; position < 2; ++position)
      window->Devices().ShowDeviceOption(position, true, position == kind);
    ASSERT_EQ(window->GetSelectedDevice(), Page(kind));
    window->SelectDevicePage(3);  // the macro page
    window->GetPaintManager().UpdateLayout();
  }
  std::string Folder(int kind) { return Page(kind)->GetUserDataFolder().str(); }
  // n macros "macro_i" (Guid gi) of two actions each, loaded into the panel
  // and the key panel as a page build does; macro 0 selected.
  void WriteMacros(int kind, int n) {
    std::string index = "{\"MacroInfo\": [";
    for (int i = 0; i < n; ++i) {
      const std::string id = std::to_string(i);
      index += std::string(i ? "," : "") + "{\"MacroName\": \"macro_" + id + "\", \"Guid\": \"g" +
               id + "\"}";
      WriteFileText(Folder(kind) + "g" + id + ".mac",
                    "{\"Events\": [{\"Action\": \"down\", \"Type\": 10, \"Button\": " +
                        std::to_string(4 + i) +
                        ", \"Delay\": \"20\"}, {\"Action\": \"up\", \"Type\": 10, \"Button\": " +
                        std::to_string(4 + i) + ", \"Delay\": \"0\"}]}\n");
    }
    WriteFileText(Folder(kind) + "macro.config", index + "]}\n");
    Names(kind)->RemoveAll();
    Panel(kind)->LoadMacroList();
    std::vector<DuiLib::CDuiString> names;
    for (int i = 0; i < n; ++i) names.emplace_back("macro_" + std::to_string(i));
    KeyPanel(kind)->SetMacroList(names);
    Page(kind)->LoadPanelLists();
    if (n > 0) Names(kind)->SelectItem(0, false);  // its itemselect loads the actions
  }
  void Click(int kind, const char* name) {
    DuiLib::CControlUI* control = Panel(kind)->FindSubControl(name);
    ASSERT_NE(control, nullptr) << name;
    window->GetPaintManager().SendNotify(control, DuiLib::DUI_MSGTYPE_CLICK);
  }
  LRESULT Key(UINT message, DWORD scanCode) {
    KBDLLHOOKSTRUCT record;
    record.scanCode = scanCode;
    return fake.Key(message, record);
  }
  void Mouse(UINT message, int x, int y) {
    MOUSEHOOKSTRUCTEX record;
    record.pt = {x, y};
    fake.Mouse(message, record);
  }
  // The selected macro's file, as "Button Action Delay" per event.
  Strings FileEvents(int kind, int macro) {
    const Json::Value file =
        ParseJsonText(ReadFileText(Folder(kind) + "g" + std::to_string(macro) + ".mac"))
            .value_or(Json::Value());
    Strings events;
    const Json::Value& list = JsonMember(file, "Events");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
      events.push_back(std::to_string(JsonInt(list[i], "Button")) + " " +
                       JsonString(list[i], "Action") + " " + JsonString(list[i], "Delay"));
    return events;
  }
  // The centre of control on the screen, where a real click on it lands.
  DuiLib::POINT ScreenCentre(DuiLib::CControlUI* control) {
    const DuiLib::RECT rc = control->GetPos();
    DuiLib::POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    EXPECT_TRUE(DuiLib::ClientToScreen(hwnd, at));
    return at;
  }
  // The keyboard's recording is over, its hook gone, and its macro file holds
  // the macro's own two actions and B's press and release only.
  void ExpectEndedKeepingOnlyB() {
    EXPECT_FALSE(window->Macros().IsMacroRecording());
    EXPECT_FALSE(Recording(DEVKIND_KEYBOARD));
    EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
    const Strings events = FileEvents(DEVKIND_KEYBOARD, 0);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].substr(0, 6), "5 down");
    EXPECT_EQ(events[3].substr(0, 4), "5 up");
  }
  bool Recording(int kind) {
    return !Panel(kind)->FindSubControl("macro_btn_starredio")->IsVisible() &&
           Panel(kind)->FindSubControl("macro_btn_stopredio")->IsVisible();
  }

  testsupport::TempFolder state;
  platform::input::FakeCaptureState fake;
  Strings boxes;
  std::deque<UINT> answers;

 private:
  testsupport::TempFolder data_;
  std::string previousDataHome_;
  platform::input::InputCaptureFactory previousCapture_;
};

// ---- Recording.

TEST_F(MacroPageTest, ARecordingTakesTypedKeysUntilStopThenSavesThem) {
  for (int kind : {DEVKIND_KEYBOARD, DEVKIND_MOUSE}) {
    SCOPED_TRACE(kind);
    CMacroControlUI::ResetRepeatGuardsForTests();
    Select(kind);
    WriteMacros(kind, 1);
    Click(kind, "macro_btn_starredio");
    EXPECT_TRUE(Recording(kind));
    EXPECT_EQ(CDeviceHook::GetMode(), HOOK_KEY_KBMACRO);
    EXPECT_TRUE(CDeviceHook::IsKeyboardHookOn());
    EXPECT_FALSE(window->IsDeviceSwitchingEnabled());
    clock->Advance(40);
    EXPECT_EQ(Key(WM_KEYDOWN, kScanB), 1);  // taken from the desktop
    clock->Advance(70);
    Key(WM_KEYUP, kScanB);
    Mouse(WM_RBUTTONDOWN, 5, 5);
    EXPECT_EQ(Actions(kind)->GetCount(), 5);

    Click(kind, "macro_btn_stopredio");
    EXPECT_FALSE(Recording(kind));
    EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
    // Measured waits: the last existing action waited 40 ms, B 70 ms.
    EXPECT_EQ(FileEvents(kind, 0), (Strings{"4 down 20", "4 up 40", "5 down 70", "5 up 0",
                                            "2 down 0"}));
    // Outside a recording the hook's messages do nothing.
    KBDLLHOOKSTRUCT record;
    record.scanCode = kScanA;
    window->SendMessage(WM_HOOK_KEY_KBMACRO_MSG, WM_KEYDOWN, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(Actions(kind)->GetCount(), 5);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(MacroPageTest, ATabClickWhileRecordingLeavesThePageAndEndsTheRecording) {
  WriteMacros(DEVKIND_KEYBOARD, 1);
  DuiLib::CControlUI* keysTab = Page(DEVKIND_KEYBOARD)->FindSubControl("key_Op_tab");
  ASSERT_NE(keysTab, nullptr);
  // A press and release on the tab, as the window hands a real click to it.
  const auto clickTab = [&] {
    const DuiLib::RECT rc = keysTab->GetPos();
    DuiLib::TEventUI event;
    event.ptMouse = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    for (int type : {DuiLib::UIEVENT_BUTTONDOWN, DuiLib::UIEVENT_BUTTONUP}) {
      event.Type = type;
      keysTab->DoEvent(event);
    }
  };
  // The tabs stay usable while recording: a click on one leaves the page and
  // ends the recording, as the stop button would.
  Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
  EXPECT_TRUE(keysTab->IsEnabled());
  clickTab();
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetFunctionTab(), 2);
  EXPECT_FALSE(Recording(DEVKIND_KEYBOARD));
  EXPECT_FALSE(window->Macros().IsMacroRecording());
}

// Leaving the recording's page ends it as the stop button would: saved, with
// nothing of the click that left and nothing typed afterwards.
TEST_F(MacroPageTest, LeavingTheRecordingsPageStopsAndSavesIt) {
  struct Case {
    const char* name;
    std::function<DuiLib::CControlUI*()> leaveBy;  // the control clicked
    std::function<void(DuiLib::CControlUI*)> leave;
  };
  const Case cases[] = {
      {"the Keys tab", [&] { return Page(DEVKIND_KEYBOARD)->FindSubControl("key_Op_tab"); },
       [&](DuiLib::CControlUI* tab) { window->SelectDevicePage(2, tab); }},
      {"another device", [&] { return static_cast<DuiLib::CControlUI*>(nullptr); },
       [&](DuiLib::CControlUI*) { Select(DEVKIND_MOUSE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMacroControlUI::ResetRepeatGuardsForTests();
    Select(DEVKIND_KEYBOARD);
    Page(DEVKIND_KEYBOARD)->SelectFunctionTab(3);
    WriteMacros(DEVKIND_KEYBOARD, 1);
    Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
    window->GetPaintManager().UpdateLayout();
    Key(WM_KEYDOWN, kScanB);
    Key(WM_KEYUP, kScanB);
    DuiLib::CControlUI* control = c.leaveBy();
    if (control != nullptr) {
      const DuiLib::POINT at = ScreenCentre(control);
      Mouse(WM_LBUTTONDOWN, at.x, at.y);
    }
    c.leave(control);
    Mouse(WM_LBUTTONUP, 1, 1);
    Key(WM_KEYDOWN, kScanA);
    ExpectEndedKeepingOnlyB();
  }
}

// A profile command or a pick in the profile list during a recording ends it
// first, saved: the macro keeps what was typed before, nothing of the click
// that started the command (nor of the drop-down it opened) and nothing after.
TEST_F(MacroPageTest, AProfileCommandOrPickEndsTheRecordingFirst) {
  const std::string imported = state.str() + "/Game.json";
  WriteFileText(imported, "{\"profilename\": \"Game\", \"profileUUID\": \"1\"}\n");
  platform::SetOpenFileDialog([&](const platform::OpenFileRequest&) { return std::optional(imported); });
  struct Case {
    const char* control;
    int profilesAfter;  // the command did its work
    // The button's release reaches the hook before its click or after it, as
    // X delivers them. One that came after leaves the repeat guard on the
    // press, so the next click's press is dropped and only its release seen.
    bool releaseFirst;
  };
  // Add first: the later rows need a second profile to delete or pick.
  const Case cases[] = {
      {"device_add_btn", 2, false},   {"device_copy_btn", 3, true},
      {"device_sub_btn", 2, false},   {"device_import_btn", 3, true},
      {"device_reset_btn", 3, false}, {"default_btn", 3, true},
      {"device_profile_combo", 3, false},
  };
  CMacroControlUI::ResetRepeatGuardsForTests();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Select(DEVKIND_KEYBOARD);
    WriteMacros(DEVKIND_KEYBOARD, 1);
    CDeviceProfileUI* profiles = Page(DEVKIND_KEYBOARD)->GetProfilePanel();
    profiles->ShowProfileMenu(1);
    window->GetPaintManager().UpdateLayout();
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(profiles->FindSubControl("device_profile_combo"));
    ASSERT_NE(combo, nullptr);
    const int selectedBefore = combo->GetCurSel();
    Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
    ASSERT_TRUE(window->Macros().IsMacroRecording());
    Key(WM_KEYDOWN, kScanB);
    Key(WM_KEYUP, kScanB);

    DuiLib::CControlUI* control = profiles->FindSubControl(c.control);
    ASSERT_NE(control, nullptr);
    const DuiLib::POINT at = ScreenCentre(control);
    Mouse(WM_LBUTTONDOWN, at.x, at.y);
    if (control == combo) {
      // The press opened the drop-down; the pick is a click below the combo.
      Mouse(WM_LBUTTONUP, at.x, at.y);
      Mouse(WM_LBUTTONDOWN, at.x, at.y + control->GetHeight() + 10);
      combo->SelectItem(selectedBefore == 0 ? 1 : 0, false, true);
    } else {
      if (c.releaseFirst) Mouse(WM_LBUTTONUP, at.x, at.y);
      window->GetPaintManager().SendNotify(control, DuiLib::DUI_MSGTYPE_CLICK);
    }
    Mouse(WM_LBUTTONUP, at.x, at.y);
    Key(WM_KEYDOWN, kScanA);
    clock->Advance(400);  // a pick is applied
    ExpectEndedKeepingOnlyB();
    EXPECT_EQ(combo->GetCount(), c.profilesAfter);
    if (control == combo) {
      EXPECT_NE(combo->GetCurSel(), selectedBefore);
      EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetProfilePath().str(),
                Folder(DEVKIND_KEYBOARD) + profiles->GetSelectedProfileId().str() + ".Json");
    }
  }
}

// The move distances and the fixed delay say their unit in every language.
TEST_F(MacroPageTest, TheNumberBoxesSayTheirUnit) {
  for (const char* language : {"lan_en.xml", "lan_uk.xml", "lan_th.xml", "lan_cn.xml"}) {
    SCOPED_TRACE(language);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage(language);
    for (const char* edit : {"mouse_x_left_edit", "mouse_x_right_edit", "mouse_y_up_edit",
                             "mouse_y_down_edit", "macro_fixed_time_edit"}) {
      DuiLib::CControlUI* control = Panel(DEVKIND_KEYBOARD)->FindSubControl(edit);
      ASSERT_NE(control, nullptr) << edit;
      const std::string id = control->GetToolTip().str();
      ASSERT_FALSE(id.empty()) << edit;
      const std::string text = DuiLib::CResourceManager::GetInstance()->GetText(id.c_str()).str();
      EXPECT_FALSE(text.empty() || text == id) << edit;
    }
  }
}

TEST_F(MacroPageTest, TheMenuStartsInsertingAndReplacingRecordings) {
  WriteMacros(DEVKIND_KEYBOARD, 1);
  Actions(DEVKIND_KEYBOARD)->SelectItem(0, false);
  window->OnMenuCommand("redio_later_ignore_time", "", "");
  EXPECT_EQ(CDeviceHook::GetMode(), HOOK_KEY_KBMACROLATER);
  Key(WM_KEYDOWN, kScanA);
  Key(WM_KEYUP, kScanA);
  Click(DEVKIND_KEYBOARD, "macro_btn_stopredio");
  EXPECT_EQ(FileEvents(DEVKIND_KEYBOARD, 0),
            (Strings{"4 down 0", "4 down 0", "4 up 0", "4 up 0"}));

  Actions(DEVKIND_KEYBOARD)->SelectItem(0, false);
  window->OnMenuCommand("macro_action_edit", "", "");
  EXPECT_EQ(CDeviceHook::GetMode(), HOOK_KEY_KBMACROSINGLE);
  Key(WM_KEYDOWN, kScanB);
  Click(DEVKIND_KEYBOARD, "macro_btn_stopredio");
  EXPECT_EQ(FileEvents(DEVKIND_KEYBOARD, 0)[0], "5 down 0");
}

// The menu's record-time items keep the measured waits, or the fixed delay
// when the selected page's box is checked.
TEST_F(MacroPageTest, RecordTimeItemsFollowTheSelectedPagesFixedDelayBox) {
  for (int kind : {DEVKIND_KEYBOARD, DEVKIND_MOUSE}) {
    Panel(kind)->FindSubControl("macro_fixed_time_edit")->SetText("33");
    auto* box = dynamic_cast<DuiLib::COptionUI*>(Panel(kind)->FindSubControl("macro_check_time"));
    ASSERT_NE(box, nullptr);
    box->Selected(kind == DEVKIND_KEYBOARD);
  }
  struct Case {
    const char* name;
    int kind;
    const char* item;
    int mode;
    Strings events;
  };
  const Case cases[] = {
      {"mouse: measured, before", DEVKIND_MOUSE, "redio_previous_record_time",
       HOOK_KEY_KBMACROPREVIOUS, {"5 down 70", "5 up 0", "4 down 20", "4 up 0"}},
      {"keyboard: fixed, after", DEVKIND_KEYBOARD, "redio_later_record_time",
       HOOK_KEY_KBMACROLATER, {"4 down 33", "5 down 33", "5 up 33", "4 up 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMacroControlUI::ResetRepeatGuardsForTests();
    Select(c.kind);
    WriteMacros(c.kind, 1);
    Actions(c.kind)->SelectItem(0, false);
    window->OnMenuCommand(c.item, "", "");
    EXPECT_EQ(CDeviceHook::GetMode(), c.mode);
    Key(WM_KEYDOWN, kScanB);
    clock->Advance(70);
    Key(WM_KEYUP, kScanB);
    Click(c.kind, "macro_btn_stopredio");
    EXPECT_EQ(FileEvents(c.kind, 0), c.events);
  }
}

TEST_F(MacroPageTest, WithoutAKeyboardOrMouseNothingStarts) {
  WriteMacros(DEVKIND_KEYBOARD, 1);
  for (int position = 0; position < 2; ++position) window->Devices().ShowDeviceOption(position, true, false);
  ASSERT_EQ(window->GetSelectedDevice(), nullptr);
  window->OnMacroStartRecordClicked();
  for (const char* item : {"redio_previous_record_time", "redio_previous_constant_time",
                           "redio_previous_ignore_time", "redio_later_record_time",
                           "redio_later_constant_time", "redio_later_ignore_time",
                           "macro_action_edit"})
    window->OnMenuCommand(item, "", "");
  EXPECT_EQ(fake.keyboardStarts, 0);
  EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
  EXPECT_FALSE(window->Macros().IsMacroRecording());
}

TEST_F(MacroPageTest, ARecordingEndsSavedWhenItsHookGoesAnyWay) {
  struct Case {
    const char* name;
    std::function<void()> end;
    bool asTheStopButton;  // which leaves the keys to be sent again
  };
  const Case cases[] = {
      {"its device is lost", [this] { window->Devices().HideDeviceOption(DEVKIND_KEYBOARD); },
       false},
      {"the hook control message 0", [this] { window->SendMessage(UWM_HOOK_CONTROL_MSG, 0, 0); },
       false},
      {"key capture takes the hook", [this] { window->SendMessage(UWM_HOOK_CONTROL_MSG, 1, 0); },
       false},
      {"the window is hidden",
       [this] {
         window->GetPaintManager().SendNotify(window->GetPaintManager().FindControl("closebtn"),
                                              DuiLib::DUI_MSGTYPE_CLICK);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMacroControlUI::ResetRepeatGuardsForTests();
    Select(DEVKIND_KEYBOARD);
    WriteMacros(DEVKIND_KEYBOARD, 1);
    Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
    Key(WM_KEYDOWN, kScanB);
    c.end();
    EXPECT_FALSE(Recording(DEVKIND_KEYBOARD));
    EXPECT_FALSE(window->Macros().IsMacroRecording());
    EXPECT_EQ(FileEvents(DEVKIND_KEYBOARD, 0).size(), 3u);
    EXPECT_EQ(window->IsDeviceSwitchingEnabled(), !c.asTheStopButton);
    Key(WM_KEYUP, kScanB);  // whatever still arrives is not recorded
    EXPECT_EQ(Actions(DEVKIND_KEYBOARD)->GetCount(), 3);
    window->SendMessage(UWM_HOOK_CONTROL_MSG, 0, 0);
  }
}

// Each hook message records where its name says: appended, before or after
// the selected action, or in its place, a key or a button alike. The hit-key
// and mouse-mode messages record nothing.
TEST_F(MacroPageTest, EachHookMessageRecordsWhereItsNameSays) {
  struct Case {
    const char* name;
    const UINT* message;
    Strings events;  // the macro afterwards, button and action of each
  };
  const Strings unchanged{"4 down", "4 up"};
  // Of the macro's two actions the first is selected; the key is B (5), the
  // button the right one (2).
  const Case cases[] = {
      {"key appended", &WM_HOOK_KEY_KBMACRO_MSG, {"4 down", "4 up", "5 down"}},
      {"key before", &WM_HOOK_KEY_KBMACROPREVIOUS_MSG, {"5 down", "4 down", "4 up"}},
      {"key after", &WM_HOOK_KEY_KBMACROLATER_MSG, {"4 down", "5 down", "4 up"}},
      {"key in its place", &WM_HOOK_KEY_KBMACROSINGLE_MSG, {"5 down", "4 up"}},
      {"button appended", &WM_HOOK_KEY_MSMACRO_MSG, {"4 down", "4 up", "2 down"}},
      {"button before", &WM_HOOK_KEY_MSMACROPREVIOUS_MSG, {"2 down", "4 down", "4 up"}},
      {"button after", &WM_HOOK_KEY_MSMACROLATER_MSG, {"4 down", "2 down", "4 up"}},
      {"button in its place", &WM_HOOK_KEY_MSMACROSINGLE_MSG, {"2 down", "4 up"}},
      {"hit key", &WM_HOOK_KEY_HITKEY_MSG, unchanged},
      {"mouse-mode key", &WM_HOOK_MOU_SINGLEKEY_MSG, unchanged},
      {"mouse-mode hit key", &WM_HOOK_MOU_HITKEY_MSG, unchanged},
      {"mouse-mode key macro", &WM_HOOK_MOU_KBMACRO_MSG, unchanged},
      {"mouse-mode button macro", &WM_HOOK_MOU_MSMACRO_MSG, unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMacroControlUI::ResetRepeatGuardsForTests();
    WriteMacros(DEVKIND_KEYBOARD, 1);
    Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
    Actions(DEVKIND_KEYBOARD)->SelectItem(0, false);
    KBDLLHOOKSTRUCT key{};
    key.scanCode = kScanB;
    MOUSEHOOKSTRUCTEX button{};
    if (IsMouseHookMessage(*c.message))
      window->SendMessage(*c.message, WM_RBUTTONDOWN, reinterpret_cast<LPARAM>(&button));
    else
      window->SendMessage(*c.message, WM_KEYDOWN, reinterpret_cast<LPARAM>(&key));
    Click(DEVKIND_KEYBOARD, "macro_btn_stopredio");
    Strings events;
    for (const std::string& event : FileEvents(DEVKIND_KEYBOARD, 0))
      events.push_back(event.substr(0, event.rfind(' ')));
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(MacroPageTest, AHookThatCannotStartUndoesTheStartAndSaysSo) {
  WriteMacros(DEVKIND_KEYBOARD, 1);
  fake.failKeyboard = true;
  Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
  EXPECT_EQ(boxes, Strings{"message_text_hook_failed"});
  EXPECT_FALSE(Recording(DEVKIND_KEYBOARD));
  EXPECT_FALSE(window->Macros().IsMacroRecording());
  EXPECT_TRUE(window->IsDeviceSwitchingEnabled());
  EXPECT_TRUE(trace.Contains("the input hook could not be installed"));
}

TEST_F(MacroPageTest, AFocusOnlyCaptureIsExplainedOnceBeforeTheFirstRecording) {
  WriteMacros(DEVKIND_KEYBOARD, 1);
  fake.global = false;
  for (int run = 0; run < 2; ++run) {
    Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
    EXPECT_TRUE(Recording(DEVKIND_KEYBOARD));
    EXPECT_TRUE(CDeviceHook::IsKeyboardHookOn());
    Click(DEVKIND_KEYBOARD, "macro_btn_stopredio");
  }
  EXPECT_EQ(boxes, Strings{"message_text_hook_focus"});
}

class MacroStopButtonTest : public MacroPageTest, public testing::WithParamInterface<int> {
 protected:
  MacroStopButtonTest() {
    if (GetParam() == 96) screen = {{0, 0, 1366, 768}, {0, 0, 1366, 768}};
  }
};

TEST_P(MacroStopButtonTest, ALeftClickOnStopIsNotRecordedOtherClicksAre) {
  window->ApplyWindowPlacement();
  ASSERT_EQ(window->GetDPI(), GetParam());
  WriteMacros(DEVKIND_KEYBOARD, 1);
  Click(DEVKIND_KEYBOARD, "macro_btn_starredio");
  window->GetPaintManager().UpdateLayout();
  DuiLib::CControlUI* stop = Panel(DEVKIND_KEYBOARD)->FindSubControl("macro_btn_stopredio");
  const DuiLib::RECT pos = stop->GetPos();
  const int middle = (pos.top + pos.bottom) / 2;
  DuiLib::POINT inside{(pos.left + pos.right) / 2, middle};
  DuiLib::POINT outside{pos.right, middle};  // the first point right of it
  ASSERT_TRUE(DuiLib::ClientToScreen(hwnd, inside));
  ASSERT_TRUE(DuiLib::ClientToScreen(hwnd, outside));

  const QImage image = DuiLib::RenderWindowImage(window->GetPaintManager());
  image.save(ScreenshotFolder() +
             QString::fromStdString("/macro_recording_" + std::to_string(GetParam()) + ".png"));

  Mouse(WM_LBUTTONDOWN, inside.x, inside.y);
  Mouse(WM_LBUTTONUP, inside.x, inside.y);
  Mouse(WM_RBUTTONDOWN, inside.x, inside.y);
  Mouse(WM_RBUTTONUP, inside.x, inside.y);
  Mouse(WM_LBUTTONDOWN, outside.x, outside.y);
  Mouse(WM_LBUTTONUP, outside.x, outside.y);
  Click(DEVKIND_KEYBOARD, "macro_btn_stopredio");
  EXPECT_EQ(FileEvents(DEVKIND_KEYBOARD, 0), (Strings{"4 down 20", "4 up 0", "2 down 0",
                                                      "2 up 0", "1 down 0", "1 up 0"}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, MacroStopButtonTest, testing::Values(96, 144));

// ---- Inserted actions.

TEST_F(MacroPageTest, AClickFromTheRowMenuInsertsPressAndReleaseAndSavesThem) {
  WriteMacros(DEVKIND_KEYBOARD, 1);
  for (int i = 0; i < 2; ++i) window->OnMenuCommand("right_down", "", "");
  Actions(DEVKIND_KEYBOARD)->SelectItem(3, false);
  window->OnMenuCommand("left_click", "", "");
  EXPECT_EQ(Actions(DEVKIND_KEYBOARD)->GetCurSel(), 5);
  Click(DEVKIND_KEYBOARD, "macro_inset_moveupkey_btn");
  EXPECT_EQ(FileEvents(DEVKIND_KEYBOARD, 0),
            (Strings{"4 down 20", "2 down 50", "2 down 50", "4 up 0", "1 down 50", "1 up 50",
                     "10 down 50"}));
}

// ---- The macro list.

TEST_F(MacroPageTest, AddAsksFirstAndRenameRefusesATakenName) {
  WriteMacros(DEVKIND_KEYBOARD, 2);
  answers = {0};
  Click(DEVKIND_KEYBOARD, "macro_btn_name_add");
  EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 2);
  Click(DEVKIND_KEYBOARD, "macro_btn_name_add");
  EXPECT_EQ(boxes, (Strings{"message_text_28", "message_text_28"}));
  EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 3);
  EXPECT_EQ(KeyPanel(DEVKIND_KEYBOARD)->GetMacroCount(), 3);

  auto* edit = dynamic_cast<DuiLib::CEditUI*>(
      Panel(DEVKIND_KEYBOARD)->FindSubControl("macro_edit_macroname"));
  edit->SetText("MACRO_0");
  Click(DEVKIND_KEYBOARD, "macro_btn_name_edit");
  EXPECT_EQ(boxes.back(), "message_text_5");
  edit->SetText("Jump");
  Click(DEVKIND_KEYBOARD, "macro_btn_name_edit");
  EXPECT_NE(ReadFileText(Folder(DEVKIND_KEYBOARD) + "macro.config").find("Jump"),
            std::string::npos);
  EXPECT_EQ(boxes.size(), 3u);
}

// Profiles of one device for the delete tests: the current one and three
// more, "other_b" with keys on macros 4 and 2, "other_c" without macro keys
// and "other_d" damaged.
class MacroDeleteTest : public MacroPageTest {
 protected:
  static constexpr int kOtherKeyA = 3, kOtherKeyB = 4, kCurrentKey = 7;

  std::string ProfileFolder(int kind) {
    return fs::path(Page(kind)->GetProfilePath().str()).parent_path().string() + "/";
  }
  void MakeProfiles(int kind) {
    ASSERT_NE(Page(kind)->GetProfilePanel(), nullptr);
    CBasicProfiledata::FlushAllSaves();
    const std::string current = Page(kind)->GetProfilePath().str();
    const int device = Page(kind)->GetProfileData()->GetDeviceIndex();
    Json::Value document = ParseJsonText(ReadFileText(current)).value_or(Json::Value());
    WriteFileText(ProfileFolder(kind) + "other_c.Json", ReadFileText(current));
    Json::Value& keys = document["Device"][device]["KeyList"];
    keys[kOtherKeyA]["Assignment"] = 0x700400;  // macro 4
    keys[kOtherKeyB]["Assignment"] = 0x710203;  // macro 2, three times
    defaultB = JsonInt(keys[kOtherKeyB], "DefaultAssignment");
    WriteFileText(ProfileFolder(kind) + "other_b.Json", WriteStyledJson(document));
    WriteFileText(ProfileFolder(kind) + "other_d.Json", "{\"Device\": [not json");
    Json::Value list = ParseJsonText(ReadFileText(ProfileFolder(kind) + "ProfileList.ini"))
                           .value_or(Json::Value());
    for (const char* id : {"other_b", "other_c", "other_d"}) {
      Json::Value entry;
      entry["profilename"] = id;
      entry["profileUUID"] = id;
      list["profilelist"].append(entry);
    }
    WriteFileText(ProfileFolder(kind) + "ProfileList.ini", WriteStyledJson(list));
  }
  void SetCurrentKey(int kind, int group, int macro) {
    std::vector<KeyListEntry> keys = CurrentKeys(kind);
    keys.at(kCurrentKey).current = {static_cast<uint16_t>(kCurrentKey), static_cast<uint8_t>(group),
                                    static_cast<uint8_t>(macro), 0};
    if (kind == DEVKIND_KEYBOARD)
      dynamic_cast<CQuillmarKeyboardDevice*>(Page(kind))->SetKeyAssignments(keys);
    else
      dynamic_cast<CQuillmarMouseDevice*>(Page(kind))->SetKeyAssignments(keys);
    Page(kind)->SaveProfile();
    CBasicProfiledata::FlushAllSaves();
  }
  std::vector<KeyListEntry> CurrentKeys(int kind) {
    if (kind == DEVKIND_KEYBOARD)
      return dynamic_cast<CQuillmarKeyboardDevice*>(Page(kind))->GetKeyAssignments();
    return dynamic_cast<CQuillmarMouseDevice*>(Page(kind))->GetKeyAssignments();
  }
  // A key's stored assignment in a profile file of the kind ("" the current one).
  int Assignment(int kind, const std::string& file, int key) {
    const std::string path =
        file.empty() ? Page(kind)->GetProfilePath().str() : ProfileFolder(kind) + file;
    const Json::Value document = ParseJsonText(ReadFileText(path)).value_or(Json::Value());
    const int device = Page(kind)->GetProfileData()->GetDeviceIndex();
    return JsonInt(JsonItem(JsonMember(JsonItem(JsonMember(document, "Device"), device), "KeyList"),
                            key),
                   "Assignment");
  }
  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Files(int kind) {
    std::map<std::string, std::string> files;
    for (const std::string& folder : {Folder(kind), ProfileFolder(kind)})
      for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
          files[entry.path().string()] = ReadFileText(entry.path().string());
    return files;
  }
  void DeleteMacro(int kind, int macro) {
    Names(kind)->SelectItem(macro, false);
    Click(kind, "macro_btn_name_sub");
  }

  int defaultB = 0;
};

TEST_F(MacroDeleteTest, DeletingRenumbersTheKeysOfEveryProfileAndSendsTheCurrentOnes) {
  for (int kind : {DEVKIND_KEYBOARD, DEVKIND_MOUSE}) {
    SCOPED_TRACE(kind);
    Select(kind);
    WriteMacros(kind, 5);
    ASSERT_NO_FATAL_FAILURE(MakeProfiles(kind));
    SetCurrentKey(kind, 0x70, 3);
    const std::string otherC = ReadFileText(ProfileFolder(kind) + "other_c.Json");
    const std::string otherD = ReadFileText(ProfileFolder(kind) + "other_d.Json");
    Sim(kind)->ClearRequests();
    boxes.clear();

    DeleteMacro(kind, 2);
    EXPECT_EQ(boxes, Strings{"message_text_4"});
    EXPECT_EQ(Assignment(kind, "other_b.Json", kOtherKeyA), 0x700300);
    EXPECT_EQ(Assignment(kind, "other_b.Json", kOtherKeyB), defaultB);
    EXPECT_EQ(ReadFileText(ProfileFolder(kind) + "other_c.Json"), otherC);
    EXPECT_EQ(ReadFileText(ProfileFolder(kind) + "other_d.Json"), otherD);
    EXPECT_TRUE(trace.Contains("other_d.Json"));
    for (const auto& [name, bytes] : Files(kind))
      EXPECT_EQ(name.find(".bad"), std::string::npos) << name;

    // The macro and its items are gone.
    EXPECT_FALSE(fs::exists(Folder(kind) + "g2.mac"));
    EXPECT_EQ(Names(kind)->GetCount(), 4);
    EXPECT_EQ(KeyPanel(kind)->GetMacroCount(), 4);

    // The current key now runs macro 2, in the profile and on the device.
    EXPECT_EQ(CurrentKeys(kind).at(kCurrentKey).current.value, 2);
    EXPECT_EQ(Assignment(kind, "", kCurrentKey), 0x700200);
    const std::vector<uint8_t> commands = Sim(kind)->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), kMacroWrite), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), kKeyTableWrite), commands.end());
    const Json::Value simState =
        ParseJsonText(
            ReadFileText(state.str() + (kind == DEVKIND_KEYBOARD ? "keyboard" : "mouse") + ".json"))
            .value_or(Json::Value());
    const Json::Value& image = JsonMember(simState, "MacroImage");
    EXPECT_TRUE(JsonBool(image, "Complete")) << JsonString(image, "Error");
    // The device numbers the macros it gets; its only one is the old macro 3.
    const Json::Value& records = JsonMember(image, "Records");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(JsonInt(JsonItem(JsonItem(records, 0), 0), "Button"), 4 + 3);
    const std::string table = JsonString(simState, "KeyTable");
    bool playsIt = false;
    for (size_t at = 0; at + 6 <= table.size(); at += 6) playsIt |= table.compare(at, 6, "700000") == 0;
    EXPECT_TRUE(playsIt) << table;
    EXPECT_TRUE(window->IsDeviceSwitchingEnabled());
  }
}

TEST_F(MacroDeleteTest, DecliningTheKeyQuestionChangesNoFile) {
  WriteMacros(DEVKIND_KEYBOARD, 5);
  ASSERT_NO_FATAL_FAILURE(MakeProfiles(DEVKIND_KEYBOARD));
  SetCurrentKey(DEVKIND_KEYBOARD, 0x71, 2);
  const auto before = Files(DEVKIND_KEYBOARD);
  answers = {1, 0};
  DeleteMacro(DEVKIND_KEYBOARD, 2);
  EXPECT_EQ(boxes, (Strings{"message_text_4", "message_text_2"}));
  EXPECT_EQ(Files(DEVKIND_KEYBOARD), before);
  EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 5);
  EXPECT_EQ(CurrentKeys(DEVKIND_KEYBOARD).at(kCurrentKey).current.value, 2);
}

TEST_F(MacroDeleteTest, DeletingAnUnusedLastMacroRewritesNoProfileAndSendsNothing) {
  WriteMacros(DEVKIND_KEYBOARD, 5);
  ASSERT_NO_FATAL_FAILURE(MakeProfiles(DEVKIND_KEYBOARD));
  // Nothing runs macro 4 but other_b's key: point that one at macro 1.
  const std::string bPath = ProfileFolder(DEVKIND_KEYBOARD) + "other_b.Json";
  Json::Value b = ParseJsonText(ReadFileText(bPath)).value_or(Json::Value());
  b["Device"][Page(DEVKIND_KEYBOARD)->GetProfileData()->GetDeviceIndex()]["KeyList"][kOtherKeyA]
   ["Assignment"] = 0x700100;
  WriteFileText(bPath, WriteStyledJson(b));
  SetCurrentKey(DEVKIND_KEYBOARD, 0x70, 1);
  auto before = Files(DEVKIND_KEYBOARD);
  Sim(DEVKIND_KEYBOARD)->ClearRequests();
  DeleteMacro(DEVKIND_KEYBOARD, 4);
  EXPECT_EQ(boxes, Strings{"message_text_4"});
  EXPECT_TRUE(Sim(DEVKIND_KEYBOARD)->Commands().empty());
  auto after = Files(DEVKIND_KEYBOARD);
  before.erase(Folder(DEVKIND_KEYBOARD) + "g4.mac");
  before.erase(Folder(DEVKIND_KEYBOARD) + "macro.config");
  after.erase(Folder(DEVKIND_KEYBOARD) + "macro.config");
  EXPECT_EQ(after, before);
  EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 4);
  // With no macro selected, nothing follows the question.
  Names(DEVKIND_KEYBOARD)->SelectItem(-1, false);
  Click(DEVKIND_KEYBOARD, "macro_btn_name_sub");
  EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 4);
}

// The index cannot be written (it can be neither read nor kept aside): the
// macro stays, no profile and no key is renumbered, and the user is told.
TEST_F(MacroDeleteTest, AnIndexThatCannotBeWrittenRenumbersNothing) {
  WriteMacros(DEVKIND_KEYBOARD, 5);
  ASSERT_NO_FATAL_FAILURE(MakeProfiles(DEVKIND_KEYBOARD));
  SetCurrentKey(DEVKIND_KEYBOARD, 0x70, 3);
  const auto before = Files(DEVKIND_KEYBOARD);
  Sim(DEVKIND_KEYBOARD)->ClearRequests();
  testsupport::ReadFaultScope fault(Folder(DEVKIND_KEYBOARD) + "macro.config", EACCES, EIO);
  DeleteMacro(DEVKIND_KEYBOARD, 2);
  EXPECT_EQ(boxes, (Strings{"message_text_4", "message_text_macro_not_deleted"}));
  EXPECT_EQ(Files(DEVKIND_KEYBOARD), before);
  EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 5);
  EXPECT_EQ(KeyPanel(DEVKIND_KEYBOARD)->GetMacroCount(), 5);
  EXPECT_EQ(CurrentKeys(DEVKIND_KEYBOARD).at(kCurrentKey).current.value, 3);
  EXPECT_TRUE(Sim(DEVKIND_KEYBOARD)->Commands().empty());
}

// ---- Import and export.

// A file called ".mac" has no title: it is named as a new macro is, so the
// list, the index and the key panel's list stay one for one.
TEST_F(MacroPageTest, ImportOfAFileWithoutATitleTakesTheNextFreeMacroName) {
  WriteMacros(DEVKIND_KEYBOARD, 2);  // macro_0, macro_1
  testsupport::TempFolder outside;
  WriteFileText(outside.str() + ".mac", ReadFileText(Folder(DEVKIND_KEYBOARD) + "g1.mac"));
  platform::SetOpenFileDialog(
      [&](const platform::OpenFileRequest&) { return std::optional(outside.str() + ".mac"); });
  Click(DEVKIND_KEYBOARD, "macro_btn_import");
  Click(DEVKIND_KEYBOARD, "macro_btn_import");
  ASSERT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 4);
  EXPECT_EQ(KeyPanel(DEVKIND_KEYBOARD)->GetMacroCount(), 4);
  const std::vector<MacroIndexEntry> index = ReadMacroIndex(Folder(DEVKIND_KEYBOARD));
  ASSERT_EQ(index.size(), 4u);
  EXPECT_EQ(index[2].name.str(), "macro_2");
  EXPECT_EQ(index[3].name.str(), "macro_3");
  for (int i = 0; i < 4; ++i) {
    auto* row = dynamic_cast<DuiLib::CListTextElementUI*>(Names(DEVKIND_KEYBOARD)->GetItemAt(i));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetText(0).str(), index[static_cast<size_t>(i)].name.str()) << i;
    // Each imported macro's file holds the imported actions.
    EXPECT_EQ(ReadMacroEvents(Folder(DEVKIND_KEYBOARD) + index[static_cast<size_t>(i)].guid.str() +
                              ".mac")
                  .size(),
              2u)
        << i;
  }
}

TEST_F(MacroPageTest, ImportAddsUnderTheFilesNameAndExportCopiesTheMacroFile) {
  WriteMacros(DEVKIND_KEYBOARD, 1);
  testsupport::TempFolder outside;
  const std::string source = outside.str() + "Jump.mac";
  WriteFileText(source, ReadFileText(Folder(DEVKIND_KEYBOARD) + "g0.mac"));
  WriteFileText(outside.str() + "broken.mac", "not a macro");
  std::vector<platform::FileFilter> offered;
  std::optional<std::string> answer;
  platform::SetOpenFileDialog([&](const platform::OpenFileRequest& request) {
    offered = request.filters;
    return answer;
  });
  for (const char* chosen : {"", "broken.mac"}) {
    answer = chosen[0] ? std::optional<std::string>(outside.str() + chosen) : std::nullopt;
    Click(DEVKIND_KEYBOARD, "macro_btn_import");
    EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 1) << chosen;
  }
  EXPECT_TRUE(trace.Contains("broken.mac"));
  EXPECT_EQ(offered, (std::vector<platform::FileFilter>{{"Macro Files(*.mac)", {"*.mac"}}}));
  answer = source;
  Click(DEVKIND_KEYBOARD, "macro_btn_import");
  EXPECT_EQ(Names(DEVKIND_KEYBOARD)->GetCount(), 2);
  EXPECT_EQ(KeyPanel(DEVKIND_KEYBOARD)->GetMacroCount(), 2);
  EXPECT_NE(ReadFileText(Folder(DEVKIND_KEYBOARD) + "macro.config").find("\"Jump\""),
            std::string::npos);
  EXPECT_EQ(Actions(DEVKIND_KEYBOARD)->GetCount(), 2);

  std::optional<std::string> target;
  platform::SetSaveFileDialog([&](const platform::SaveFileRequest&) { return target; });
  Names(DEVKIND_KEYBOARD)->SelectItem(0, false);
  Click(DEVKIND_KEYBOARD, "macro_btn_export");  // cancelled
  EXPECT_FALSE(fs::exists(outside.str() + "copy.mac"));
  target = outside.str() + "no such folder/copy.mac";  // cannot be written: traced
  Click(DEVKIND_KEYBOARD, "macro_btn_export");
  EXPECT_TRUE(trace.Contains("no such folder/copy.mac"));
  target = outside.str() + "copy.mac";
  Click(DEVKIND_KEYBOARD, "macro_btn_export");
  EXPECT_EQ(ReadFileText(outside.str() + "copy.mac"),
            ReadFileText(Folder(DEVKIND_KEYBOARD) + "g0.mac"));
}

}  // namespace
}  // namespace apptest
