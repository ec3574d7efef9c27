// The main window's routing of selections, value changes, colours, focus,
// marquee ends, item activation and popup menu commands, on an offscreen
// window with the simulated devices: a notification from a page's own
// control changes the devices, the pages and the files as the action it is
// routed to does, and a name that routes nowhere changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LightPageSupport.h"
#include "ObservedChanges.h"
#include "controls/RegisterControls.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keys/KeyGroup.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/UIDefs.h"
#include "dui/window/CMenuWnd.h"
#include "messages/AppMessages.h"
#include "panels/CDeviceHook.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/CShootControlUI.h"
#include "panels/CVoice6533ControlUI.h"
#include "platform/input/FakeCapture.h"
#include "sim/SimAudioChip.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonAccess.h"
#include "storage/JsonReader.h"
#include "storage/ShellServices.h"
#include "tests/support/FileText.h"

namespace apptest {
namespace {

using namespace DuiLib;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
namespace fs = std::filesystem;

constexpr int K = DEVKIND_KEYBOARD, M = DEVKIND_MOUSE, H = DEVKIND_HEADSET;
constexpr int kKinds[] = {DEVKIND_KEYBOARD, DEVKIND_MOUSE, DEVKIND_MOUSEPAD, DEVKIND_HEADSET};
constexpr int kEditedKey = 10;

// The program's main window with a view of its open action menu.
class SelectionsWnd : public CMainWnd {
 public:
  CMenuWnd* ActionMenu() const { return m_pActionMenu; }
};

// The window's hook-control messages (1 install, 0 remove), seen through the
// skin engine's message filters after the window handled each.
struct HookControlWatch : IMessageFilterUI {
  std::vector<WPARAM> sent;
  LRESULT MessageHandler(UINT message, WPARAM wParam, LPARAM, bool& handled) override {
    if (message == UWM_HOOK_CONTROL_MSG) sent.push_back(wParam);
    handled = false;
    return 0;
  }
};

using Step = std::function<void()>;

// One notification: the page it comes from, the control that raises it and
// the state the user left that control in; the action it must be routed to
// (null: nothing may change).
struct Route {
  const char* type;
  int kind;
  const char* control;
  Step set;
  std::function<void(CMainWnd&)> action;
  // The control raises it under this name (another letter case), or a
  // control of that name is added to the page (where the skin has none).
  const char* raisedAs = nullptr;
  bool standIn = false;
  // What the trace says where the action's only effect is a trace line.
  const char* says = nullptr;
};

class MainSelectionsTest : public LightPageTest {
 protected:
  std::unique_ptr<CMainWnd> MakeWindow() override { return std::make_unique<SelectionsWnd>(); }

  void SetUp() override {
    // As the program starts: its own controls and the profile selector.
    static const bool registered = [] {
      RegisterCustomControls();
      CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                    CDeviceProfileUI::CreateControl);
      return true;
    }();
    (void)registered;
    // Seams for desktop services: the system input hook (a fake capture) and
    // the message boxes.
    previousCapture_ =
        platform::input::SetInputCaptureFactory(platform::input::FakeCaptureFactory(&capture));
    SetMessageBoxHook([this](HWND, const CDuiString*, const CDuiString& text, int, bool, int) {
      boxes.push_back(text.str());
      return UINT{1};
    });
    LightPageTest::SetUp();
    if (HasFatalFailure()) return;
    CMacroControlUI::ResetRepeatGuardsForTests();
    WriteMacros();
    // A custom equaliser of its own gains, saved as the user saves one.
    Select(H);
    Voice()->SetEqBandValue(3, 6);
    Voice()->SetCustomEqName("mine");
    window->OnCustomEqSaveClicked();
    Select(K);
    for (int kind : kKinds) {
      Page(kind)->SaveProfile();
      lights_[kind] = Page(kind)->GetLightInfo();
    }
    keys_ = Keyboard()->GetKeyAssignments();
    for (const auto& entry : fs::recursive_directory_iterator(DataRoot()))
      if (entry.is_regular_file()) files_[entry.path()] = ReadFileText(entry.path());
  }

  void TearDown() override {
    LightPageTest::TearDown();
    SetMessageBoxHook(nullptr);
    platform::input::SetInputCaptureFactory(previousCapture_);
  }

  SelectionsWnd& Window() { return static_cast<SelectionsWnd&>(*window); }
  // ${XDG_DATA_HOME}/TQ580: every kind's folder.
  fs::path DataRoot() {
    return fs::path(Page(K)->GetUserDataFolder().str()).parent_path().parent_path();
  }
  CQuillmarKeyboardDevice* Keyboard() { return dynamic_cast<CQuillmarKeyboardDevice*>(Page(K)); }
  CQuillmarMouseDevice* Mouse() { return dynamic_cast<CQuillmarMouseDevice*>(Page(M)); }
  CQuillmarHS6533Device* Headset() { return dynamic_cast<CQuillmarHS6533Device*>(Page(H)); }
  CKeySetControlUI* KeyPanel() {
    return dynamic_cast<CKeySetControlUI*>(Keyboard()->GetKeySetPanel());
  }
  CMacroControlUI* MacroPanel() {
    return dynamic_cast<CMacroControlUI*>(Keyboard()->FindSubControl("MacroControlItem"));
  }
  CShootControlUI* ShootPanel() { return dynamic_cast<CShootControlUI*>(Mouse()->GetShootPanel()); }
  CVoice6533ControlUI* Voice() {
    return dynamic_cast<CVoice6533ControlUI*>(Control(H, "Voice6533ControlItem"));
  }
  CListUI* MacroList(const char* name) {
    return static_cast<CListUI*>(MacroPanel()->FindSubControl(name)->GetInterface("List"));
  }
  // The control of that name on the kind's page, else anywhere in the window.
  CControlUI* Control(int kind, const char* name) {
    CPaintManagerUI& pm = window->GetPaintManager();
    CControlUI* control = pm.FindSubControlByName(Page(kind), name);
    return control ? control : pm.FindControl(name);
  }
  template <typename T>
  T* Control(int kind, const char* name, const char* interfaceName) {
    CControlUI* control = Control(kind, name);
    EXPECT_NE(control, nullptr) << name;
    return control ? static_cast<T*>(control->GetInterface(interfaceName)) : nullptr;
  }

  // Two macros of two key actions each on the keyboard.
  void WriteMacros() {
    const std::string folder = Page(K)->GetUserDataFolder().str();
    WriteFileText(folder + "macro.config", R"({"MacroInfo": [{"MacroName": "one", "Guid": "g0"}, )"
                                           R"({"MacroName": "two", "Guid": "g1"}]})"
                                           "\n");
    for (int i = 0; i < 2; ++i) {
      const std::string key = std::to_string(4 + i);
      WriteFileText(folder + "g" + std::to_string(i) + ".mac",
                    R"({"Events": [{"Action": "down", "Type": 10, "Button": )" + key +
                        R"(, "Delay": "20"}, {"Action": "up", "Type": 10, "Button": )" + key +
                        R"(, "Delay": "0"}]})"
                        "\n");
    }
    MacroPanel()->LoadMacroList();
    KeyPanel()->SetMacroList({"one", "two"});
    Page(K)->LoadPanelLists();
  }
  // The first macro's file, as "Button Action Delay" per event.
  std::vector<std::string> MacroEvents() {
    const Json::Value file =
        ParseJsonText(ReadFileText(Page(K)->GetUserDataFolder().str() + "g0.mac"))
            .value_or(Json::Value());
    std::vector<std::string> events;
    const Json::Value& list = JsonMember(file, "Events");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
      events.push_back(std::to_string(JsonInt(list[i], "Button")) + " " +
                       JsonString(list[i], "Action") + " " + JsonString(list[i], "Delay"));
    return events;
  }

  // What a user or a device could tell apart: the requests each simulated
  // device received since they were cleared (without status reads, link
  // checks and live frames), the audio chip's writes, every control, every
  // user data file, the keyboard's key list, the input hook, the macro
  // recording and the message boxes shown.
  Observed Observe() {
    platform::ProcessPendingMessages();
    Observed seen;
    for (int kind : kKinds) {
      std::string& requests = seen["device " + std::to_string(kind)];
      for (const sim::SimRequest& request : Sim(kind)->Requests()) {
        if (request.command == 0x12 || request.command == 0x1A || request.command == 0xAA)
          continue;
        requests += std::to_string(request.command) + "@" + std::to_string(request.offset) + ":";
        for (uint8_t byte : request.data) requests += std::to_string(byte) + ",";
        requests += " ";
      }
    }
    for (const sim::SimAudioChip::Write& write : devices->Chip()->Writes())
      seen["audio chip"] += write.name + "=" + write.value + " ";
    ObserveControls(window->GetPaintManager().GetRoot(), "", seen);
    for (const auto& entry : fs::recursive_directory_iterator(DataRoot()))
      if (entry.is_regular_file())
        seen["file " + entry.path().string()] = ReadFileText(entry.path());
    for (const KeyListEntry& key : Keyboard()->GetKeyAssignments())
      seen["keyboard keys"] += std::to_string(key.current.group) + "/" +
                               std::to_string(key.current.value) + "/" +
                               std::to_string(key.current.code) + " ";
    seen["input hook"] = std::to_string(CDeviceHook::GetMode()) +
                         (CDeviceHook::IsKeyboardHookOn() ? " on" : " off");
    seen["recording"] = window->Macros().IsMacroRecording() ? "yes" : "no";
    seen["message boxes"] = std::to_string(boxes.size());
    return seen;
  }

  // Every page back to the state of the set-up: files, records, panels,
  // lists, and nothing sent or traced yet; the keyboard selected.
  void Restore() {
    for (const auto& entry : fs::recursive_directory_iterator(DataRoot()))
      if (entry.is_regular_file() && !files_.contains(entry.path())) fs::remove(entry.path());
    for (const auto& [path, text] : files_) WriteFileText(path, text);
    for (int kind : kKinds) {
      Page(kind)->LoadProfile();
      Show(kind, [&](LightInfo& info) { info = lights_[kind]; });
      Page(kind)->RefreshPage();
    }
    Keyboard()->SetKeyAssignments(keys_);
    window->SetDeviceSwitchingEnabled(0, 1);
    MacroPanel()->LoadMacroList();
    MacroList("macro_name_list")->SelectItem(0, false, false);
    MacroPanel()->SelectMacro();
    Mouse()->BuildOptionPage(0);
    ShootPanel()->SelectGun(0);
    ShootPanel()->SelectBullet(0);
    Select(K);
    devices->Chip()->ClearWrites();
    ClearRequests();
    trace.Clear();
  }

  // ---- The states a route starts from: a control set as the user leaves
  // it (without its notification), a page chosen, a record stored.
  Step Choose(int kind, const char* name, int item) {
    return [=, this] { Control<CComboUI>(kind, name, "Combo")->SelectItem(item, false, false); };
  }
  Step Check(int kind, const char* name, bool on) {
    return [=, this] { Control<COptionUI>(kind, name, "Option")->Selected(on, false); };
  }
  Step Slide(int kind, const char* name, int value) {
    return [=, this] { Control<CSliderUI>(kind, name, "Slider")->SetValue(value); };
  }
  Step Type(int kind, const char* name, const char* text) {
    return [=, this] { Control(kind, name)->SetText(text); };
  }
  Step Paint(const char* name, DWORD colour) {
    return [=, this] {
      Control<CColorPaletteUI>(K, name, "ColorPalette")->SetSelectColor(colour);
    };
  }
  static Step Both(Step first, Step second) {
    return [=] {
      first();
      second();
    };
  }
  // The keyboard's key page with a key chosen, showing a function's page.
  Step OnKey(Step then, int function = -1) {
    return [=, this] {
      window->SelectDevicePage(2);
      window->OnKeyButtonClick(kEditedKey);
      if (function >= 0) KeyPanel()->SelectFunctionPage(function);
      then();
    };
  }
  Step OnMacros(Step then) {
    return [=, this] {
      window->SelectDevicePage(3);
      then();
    };
  }
  Step OnRecoil(Step then) {
    return [=, this] {
      Mouse()->BuildOptionPage(2);
      then();
    };
  }
  // Direction boxes whose texts no longer say their state: an edit saves
  // them as they are; a direction change would also mend the text.
  Step UnlikeTheirTexts() {
    return [this] {
      for (const char* name : {"bullet_x_check", "bullet_y_check"}) {
        auto* option = Control<COptionUI>(M, name, "Option");
        option->Selected(!option->IsSelected(), false);
      }
    };
  }
  Step WithLight(std::function<void(LightInfo&)> change, Step then) {
    return [=, this] {
      Show(K, change);
      then();
    };
  }
  // The keyboard's music-lighting record stored as changed, then shown.
  Step WithAudio(std::function<void(AudioLightInfo&)> change, Step then) {
    return [=, this] {
      AudioLightInfo info = Page(K)->GetAudioLightInfo(0);
      change(info);
      Page(K)->SetAudioLightInfo(info);
      Page(K)->SaveProfile();
      Page(K)->RefreshPage();
      then();
    };
  }
  // The headset's microphone or monitor unmuted first (a click toggles it).
  Step Unmuted(bool monitor, Step then) {
    return [=, this] {
      if (devices->Chip()->Property(1, monitor ? "AAMuteControl" : "MuteControl") == "1") {
        if (monitor)
          Headset()->SetMicMoniterMute();
        else
          Headset()->SetMicInMute();
      }
      then();
    };
  }

  // Each route from the same state twice: raised from its control, and its
  // action called; both change the same, and not nothing (or both nothing).
  void ExpectRoutes(const std::vector<Route>& routes) {
    for (const Route& route : routes) {
      SCOPED_TRACE(std::string(route.type) + " " +
                   (route.raisedAs ? route.raisedAs : route.control));
      const auto prepare = [&] {
        Restore();
        Select(route.kind);
        route.set();
        ClearRequests();
        devices->Chip()->ClearWrites();
        trace.Clear();
      };
      prepare();
      CControlUI* standIn = nullptr;
      if (route.standIn) {
        if (*route.control) {
          ASSERT_EQ(Control(route.kind, route.control), nullptr)
              << "the skin has it: use the real control";
        }
        standIn = new COptionUI;
        standIn->SetName(route.control);
        Page(route.kind)->Add(standIn);
      }
      // Found again each time: a restore may build the control anew.
      const auto raise = [&] {
        CControlUI* sender = standIn ? standIn : Control(route.kind, route.control);
        ASSERT_NE(sender, nullptr);
        if (!route.raisedAs) {
          window->GetPaintManager().SendNotify(sender, route.type);
          return;
        }
        const CDuiString name = sender->GetName();
        sender->SetName(route.raisedAs);
        window->GetPaintManager().SendNotify(sender, route.type);
        sender->SetName(name);
      };
      // Once unobserved first: what a first run leaves that the restore does
      // not undo (a box's last choice) is then the same for both runs.
      raise();
      prepare();
      Observed before = Observe();
      raise();
      const Changes raised = Between(before, Observe());
      if (route.says) {
        EXPECT_EQ(trace.Count(route.says), 1u);
      }
      if (!route.action) {
        EXPECT_TRUE(raised.empty()) << Describe(raised);
      } else {
        prepare();
        before = Observe();
        route.action(*window);
        const Changes direct = Between(before, Observe());
        if (route.says) {
          EXPECT_EQ(trace.Count(route.says), 1u);
        } else {
          EXPECT_FALSE(direct.empty()) << "the action changes nothing from this state";
        }
        EXPECT_TRUE(raised == direct)
            << Mismatch(raised, "by the notification", direct, "by the action");
      }
      if (standIn) Page(route.kind)->Remove(standIn);
    }
  }

  platform::input::FakeCaptureState capture;
  std::vector<std::string> boxes;
  HookControlWatch hookControl;

 private:
  platform::input::InputCaptureFactory previousCapture_;
  std::map<int, LightInfo> lights_;
  std::vector<KeyListEntry> keys_;
  std::map<fs::path, std::string> files_;
};

TEST_F(MainSelectionsTest, LightingNotificationsChangeWhatTheirActionsChange) {
  ExpectRoutes({
      {DUI_MSGTYPE_ITEMSELECT, K, "light_combo_modeSelect", Choose(K, "light_combo_modeSelect", 3),
       [](CMainWnd& w) { w.OnLightModeSelected(); }},
      {DUI_MSGTYPE_ITEMSELECT, K, "light_combo_modeSelect", Choose(K, "light_combo_modeSelect", 3),
       [](CMainWnd& w) { w.OnLightModeSelected(); }, "LIGHT_COMBO_MODESELECT"},
      {DUI_MSGTYPE_ITEMSELECT, K, "light_combo_custommodeSelect",
       Choose(K, "light_combo_custommodeSelect", 2),
       [](CMainWnd& w) { w.OnCustomLightModeSelected(); }},
      {DUI_MSGTYPE_ITEMSELECT, K, "light_combo_ZZCCmodeSelect",
       Choose(K, "light_combo_ZZCCmodeSelect", 1), [](CMainWnd& w) { w.OnZzccLightModeSelected(); }},
      {DUI_MSGTYPE_SELECTCHANGED, K, "deng_FXL_check",
       WithLight([](LightInfo& i) { i.Fx = 0; }, Check(K, "deng_FXL_check", true)),
       [](CMainWnd& w) { w.OnLightDirectionChanged(1); }},
      {DUI_MSGTYPE_SELECTCHANGED, K, "deng_FXR_check",
       WithLight([](LightInfo& i) { i.Fx = 1; }, Check(K, "deng_FXR_check", true)),
       [](CMainWnd& w) { w.OnLightDirectionChanged(0); }},
      {DUI_MSGTYPE_SELECTCHANGED, K, "deng_7color_check",
       WithLight([](LightInfo& i) { i.MultiColor = 0; }, Check(K, "deng_7color_check", true)),
       [](CMainWnd& w) { w.OnLightColorfulChanged(); }},
      {DUI_MSGTYPE_VALUECHANGED, K, "deng_light_slider", Slide(K, "deng_light_slider", 2),
       [](CMainWnd& w) { w.OnLightBrightnessChanged(); }},
      {DUI_MSGTYPE_VALUECHANGED, K, "deng_speed_slider", Slide(K, "deng_speed_slider", 1),
       [](CMainWnd& w) { w.OnLightSpeedChanged(); }},
      {DUI_MSGTYPE_COLORCHANGED, K, "deng_Color_Pallet", Paint("deng_Color_Pallet", 0xFF102030),
       [](CMainWnd& w) { w.OnLightPaletteColorChanged(); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "deng_edit_R", Type(K, "deng_edit_R", "77"),
       [](CMainWnd& w) { w.OnLightRedEdited(); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "deng_edit_G", Type(K, "deng_edit_G", "77"),
       [](CMainWnd& w) { w.OnLightGreenEdited(); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "deng_edit_B", Type(K, "deng_edit_B", "77"),
       [](CMainWnd& w) { w.OnLightBlueEdited(); }},
      // The marquee end over the mouse's LEDs names no light file to reload.
      {"click_select_end", M, "mouse_device_key_light", [] {},
       [](CMainWnd& w) {
         TNotifyUI msg;
         w.OnMouseKeyLightSelectEnd(msg);
       },
       nullptr, false, "mouse light selection end"},
  });
}

TEST_F(MainSelectionsTest, MusicLightingNotificationsChangeWhatTheirActionsChange) {
  ExpectRoutes({
      {DUI_MSGTYPE_ITEMSELECT, K, "light_combo_audiomodeSelect",
       Choose(K, "light_combo_audiomodeSelect", 2), [](CMainWnd& w) { w.OnAudioLightChanged(); }},
      {DUI_MSGTYPE_SELECTCHANGED, K, "deng_7audiocolor_check",
       WithAudio([](AudioLightInfo& i) { i.SevenColorFlags = 1; },
                 Check(K, "deng_7audiocolor_check", false)),
       [](CMainWnd& w) { w.OnAudioLightChanged(); }},
      {DUI_MSGTYPE_SELECTCHANGED, K, "audio_BkColor_check",
       WithAudio([](AudioLightInfo& i) { i.ColorTypeFlags = 1; },
                 Check(K, "audio_BkColor_check", true)),
       [](CMainWnd& w) { w.OnAudioColorTargetChanged(); }},
      {DUI_MSGTYPE_SELECTCHANGED, K, "audio_FgColor_check", Check(K, "audio_FgColor_check", true),
       [](CMainWnd& w) { w.OnAudioColorTargetChanged(); }},
      {DUI_MSGTYPE_COLORCHANGED, K, "deng_audioColor_Pallet",
       Paint("deng_audioColor_Pallet", 0xFF405060),
       [](CMainWnd& w) { w.OnAudioPaletteColorChanged(); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "deng_audioedit_R", Type(K, "deng_audioedit_R", "66"),
       [](CMainWnd& w) { w.OnAudioColorEdited(0); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "deng_audioedit_G", Type(K, "deng_audioedit_G", "66"),
       [](CMainWnd& w) { w.OnAudioColorEdited(1); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "deng_audioedit_B", Type(K, "deng_audioedit_B", "66"),
       [](CMainWnd& w) { w.OnAudioColorEdited(2); }},
  });
}

// The key-setting boxes and edits apply the key setting, after their own
// action where they have one.
TEST_F(MainSelectionsTest, KeyPageNotificationsChangeWhatTheirActionsChange) {
  ExpectRoutes({
      {DUI_MSGTYPE_ITEMSELECT, K, "keyset_function_combo",
       OnKey(Choose(K, "keyset_function_combo", 3)),
       [](CMainWnd& w) {
         w.OnKeyFunctionSelected();
         w.ApplyKeySetting();
       }},
      {DUI_MSGTYPE_ITEMSELECT, K, "keyset_macro_over_combo",
       OnKey(Choose(K, "keyset_macro_over_combo", 4), KEYFUNC_MACRO),
       [](CMainWnd& w) {
         w.OnMacroRepeatModeSelected();
         w.ApplyKeySetting();
       }},
      {DUI_MSGTYPE_ITEMSELECT, K, "keyset_media_combo",
       OnKey(Choose(K, "keyset_media_combo", 2), KEYFUNC_MEDIA),
       [](CMainWnd& w) { w.ApplyKeySetting(); }},
      {DUI_MSGTYPE_ITEMSELECT, K, "keyset_combokey_combo",
       OnKey(Choose(K, "keyset_combokey_combo", 2), KEYFUNC_COMBOKEY),
       [](CMainWnd& w) { w.ApplyKeySetting(); }},
      {DUI_MSGTYPE_SELECTCHANGED, K, "key_ComBox_check_1",
       OnKey(Check(K, "key_ComBox_check_1", true), KEYFUNC_KEYBOARD),
       [](CMainWnd& w) { w.OnKeyModifierChecked(1); }, "KEY_COMBOX_CHECK_1"},
      {DUI_MSGTYPE_KILLFOCUS, K, "keyset_mouseswing_num_edit",
       OnKey(Type(K, "keyset_mouseswing_num_edit", "3"), KEYFUNC_MOUSESWING),
       [](CMainWnd& w) { w.ApplyKeySetting(); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "keyset_macro_cycle_edit",
       OnKey(Type(K, "keyset_macro_cycle_edit", "3"), KEYFUNC_MACRO),
       [](CMainWnd& w) { w.ApplyKeySetting(); }},
  });
}

TEST_F(MainSelectionsTest, MacroAndRecoilNotificationsChangeWhatTheirActionsChange) {
  ExpectRoutes({
      {DUI_MSGTYPE_ITEMSELECT, K, "macro_name_list",
       OnMacros([this] { MacroList("macro_name_list")->SelectItem(1, false, false); }),
       [](CMainWnd& w) { w.OnMacroSelected(); }},
      {DUI_MSGTYPE_KILLFOCUS, K, "macro_delay", OnMacros(Type(K, "macro_delay", "123")),
       [](CMainWnd& w) { w.SaveCurrentMacro(); }},
      // Indexed names: digits after the last underscore.
      {DUI_MSGTYPE_SELECTCHANGED, M, "mouse_device_seting_option_2",
       Check(M, "mouse_device_seting_option_2", true),
       [](CMainWnd& w) { w.OnMouseSettingOptionSelected(2); }},
      {DUI_MSGTYPE_SELECTCHANGED, M, "shoot_gun_op_3", OnRecoil(Check(M, "shoot_gun_op_3", true)),
       [](CMainWnd& w) { w.OnShootGunSelected(3); }},
      {DUI_MSGTYPE_SELECTCHANGED, M, "bullet_op_12", OnRecoil(Check(M, "bullet_op_12", true)),
       [](CMainWnd& w) { w.OnShootBulletSelected(12); }},
      {DUI_MSGTYPE_SELECTCHANGED, M, "bullet_x_check", OnRecoil(Check(M, "bullet_x_check", true)),
       [](CMainWnd& w) { w.OnShootXDirectionChanged(); }},
      {DUI_MSGTYPE_SELECTCHANGED, M, "bullet_y_check", OnRecoil(Check(M, "bullet_y_check", true)),
       [](CMainWnd& w) { w.OnShootYDirectionChanged(); }},
      {DUI_MSGTYPE_KILLFOCUS, M, "bullet_x_eidt",
       OnRecoil(Both(UnlikeTheirTexts(), Type(M, "bullet_x_eidt", "7"))),
       [](CMainWnd& w) { w.OnShootBulletEdited(); }},
      {DUI_MSGTYPE_KILLFOCUS, M, "bullet_y_eidt",
       OnRecoil(Both(UnlikeTheirTexts(), Type(M, "bullet_y_eidt", "7"))),
       [](CMainWnd& w) { w.OnShootBulletEdited(); }},
      {DUI_MSGTYPE_KILLFOCUS, M, "bullet_delay_eidt",
       OnRecoil(Both(UnlikeTheirTexts(), Type(M, "bullet_delay_eidt", "70"))),
       [](CMainWnd& w) { w.OnShootBulletEdited(); }},
  });
}

TEST_F(MainSelectionsTest, HeadsetNotificationsChangeWhatTheirActionsChange) {
  ExpectRoutes({
      {DUI_MSGTYPE_ITEMSELECT, H, "custom_eq_name_combo", Choose(H, "custom_eq_name_combo", 0),
       [](CMainWnd& w) { w.OnCustomEqSelected(); }},
      {DUI_MSGTYPE_SELECTCHANGED, H, "magic_option_4", Check(H, "magic_option_4", true),
       [](CMainWnd& w) { w.OnMagicVoiceSelected(4); }},
      {DUI_MSGTYPE_SELECTCHANGED, H, "6533_eq_option_13", Check(H, "6533_eq_option_13", true),
       [](CMainWnd& w) { w.OnEqPresetSelected(13); }},
      {DUI_MSGTYPE_SELECTCHANGED, H, "magic_enable_option", Check(H, "magic_enable_option", true),
       [](CMainWnd& w) { w.OnMagicEnableChanged(); }},
      {DUI_MSGTYPE_SELECTCHANGED, H, "6533_MicIn_option",
       Unmuted(false, Check(H, "6533_MicIn_option", false)),
       [](CMainWnd& w) { w.OnMicInChecked(); }},
      {DUI_MSGTYPE_SELECTCHANGED, H, "6533_MicMoniter_option",
       Unmuted(true, Check(H, "6533_MicMoniter_option", false)),
       [](CMainWnd& w) { w.OnMicMoniterChecked(); }},
      {DUI_MSGTYPE_VALUECHANGED, H, "6533_eq_hz_slider_9", Slide(H, "6533_eq_hz_slider_9", 6),
       [](CMainWnd& w) { w.OnEqBandChanged(9); }},
      {DUI_MSGTYPE_VALUECHANGED, H, "6533_MicIn_slider", Slide(H, "6533_MicIn_slider", 30),
       [](CMainWnd& w) { w.OnMicInLevelChanged(); }},
      {DUI_MSGTYPE_VALUECHANGED, H, "6533_MicMoniter_slider", Slide(H, "6533_MicMoniter_slider", 30),
       [](CMainWnd& w) { w.OnMicMoniterLevelChanged(); }},
  });
}

TEST_F(MainSelectionsTest, NotificationsThatRouteNowhereChangeNothing) {
  const Step nothing = [] {};
  ExpectRoutes({
      // Indexed names without digits after the last underscore.
      {DUI_MSGTYPE_SELECTCHANGED, H, "magic_option_x", nothing, nullptr, nullptr, true},
      {DUI_MSGTYPE_SELECTCHANGED, H, "magic_option_", nothing, nullptr, nullptr, true},
      {DUI_MSGTYPE_SELECTCHANGED, H, "magic_option_1x", nothing, nullptr, nullptr, true},
      {DUI_MSGTYPE_SELECTCHANGED, K, "synchro_device_select", nothing, nullptr},
      // A slider being dragged; only its release counts.
      {DUI_MSGTYPE_MOVEVALUECHANGED, K, "deng_light_slider", Slide(K, "deng_light_slider", 2),
       nullptr},
      // The key-capture edit's hook was never on: nothing to remove.
      {DUI_MSGTYPE_KILLFOCUS, K, "keyset_keyboard_text_edit", OnKey(nothing, KEYFUNC_KEYBOARD),
       nullptr},
      // The marquee end over the keyboard's keys changes nothing, under the
      // name it is routed by and under its panel's own.
      {"click_select_end", K, "device_key_light", nothing, nullptr, nullptr, true},
      {"click_select_end", K, "keyboard_device_key_light", nothing, nullptr},
      {DUI_MSGTYPE_ITEMSELECT, K, "no_such_control", nothing, nullptr, nullptr, true},
      {DUI_MSGTYPE_KILLFOCUS, K, "", nothing, nullptr, nullptr, true},
  });
}

// The action menu: a button item inserts its press, release or both after
// the chosen action and saves the macro once with all of them; a record item
// starts a recording in its place and with its waits; without a device, or
// for an item that is no command, nothing changes.
TEST_F(MainSelectionsTest, MenuItemsInsertAndSaveOrStartRecordingInTheirModes) {
  using Events = std::vector<std::string>;
  // The first macro is "4 down 20", "4 up 0"; buttons: 1 left, 2 right,
  // 4 middle, 8 back, 16 forward.
  struct Insert {
    const char* item;
    Events events;
  } const inserts[] = {
      {"left_click", {"4 down 20", "1 down 50", "1 up 50", "4 up 0"}},
      {"left_down", {"4 down 20", "1 down 50", "4 up 0"}},
      {"left_up", {"4 down 20", "1 up 50", "4 up 0"}},
      {"MIDDLE_click", {"4 down 20", "4 down 50", "4 up 50", "4 up 0"}},
      {"right_down", {"4 down 20", "2 down 50", "4 up 0"}},
      {"forward_up", {"4 down 20", "16 up 50", "4 up 0"}},
      {"back_click", {"4 down 20", "8 down 50", "8 up 50", "4 up 0"}},
  };
  const auto onFirstAction = [&] {
    Restore();
    window->SelectDevicePage(3);
    MacroList("macro_action_list")->SelectItem(0, false, false);
  };
  for (const Insert& c : inserts) {
    SCOPED_TRACE(c.item);
    onFirstAction();
    window->OnMenuCommand(c.item, "", "");
    EXPECT_EQ(MacroEvents(), c.events);
    EXPECT_EQ(MacroList("macro_action_list")->GetCount(), static_cast<int>(c.events.size()));
  }

  // Recorded: a key (5) held 70 ms, before, after or instead of the first action.
  struct Record {
    const char* item;
    int hookMode;
    Events events;
  } const records[] = {
      {"redio_previous_record_time", HOOK_KEY_KBMACROPREVIOUS,
       {"5 down 70", "5 up 0", "4 down 20", "4 up 0"}},
      {"redio_previous_constant_time", HOOK_KEY_KBMACROPREVIOUS,
       {"5 down 50", "5 up 50", "4 down 20", "4 up 0"}},
      {"redio_previous_ignore_time", HOOK_KEY_KBMACROPREVIOUS,
       {"5 down 0", "5 up 0", "4 down 20", "4 up 0"}},
      {"redio_later_record_time", HOOK_KEY_KBMACROLATER,
       {"4 down 0", "5 down 70", "5 up 0", "4 up 0"}},
      {"redio_later_constant_time", HOOK_KEY_KBMACROLATER,
       {"4 down 50", "5 down 50", "5 up 50", "4 up 0"}},
      {"redio_later_ignore_time", HOOK_KEY_KBMACROLATER,
       {"4 down 0", "5 down 0", "5 up 0", "4 up 0"}},
      // Replaces the chosen action by the first event, keeping its wait.
      {"macro_action_edit", HOOK_KEY_KBMACROSINGLE, {"5 down 20", "4 up 0"}},
  };
  for (const Record& c : records) {
    SCOPED_TRACE(c.item);
    onFirstAction();
    window->OnMenuCommand(c.item, "", "");
    EXPECT_TRUE(window->Macros().IsMacroRecording());
    EXPECT_EQ(CDeviceHook::GetMode(), c.hookMode);
    KBDLLHOOKSTRUCT key{};
    key.scanCode = 0x30;
    capture.Key(WM_KEYDOWN, key);
    clock->Advance(70);
    capture.Key(WM_KEYUP, key);
    window->GetPaintManager().SendNotify(MacroPanel()->FindSubControl("macro_btn_stopredio"),
                                         DUI_MSGTYPE_CLICK);
    EXPECT_FALSE(window->Macros().IsMacroRecording());
    EXPECT_EQ(MacroEvents(), c.events);
  }

  // Items that are no command, and the record items without a device.
  for (const char* item : {"left_double", "exit"}) {
    onFirstAction();
    const Observed before = Observe();
    window->OnMenuCommand(item, "", "");
    EXPECT_EQ(Describe(Between(before, Observe())), "") << item;
  }
  for (const char* item : {"redio_previous_record_time", "redio_later_record_time", "left_click",
                           "macro_action_edit"}) {
    onFirstAction();
    for (int position = 0; position < 4; ++position)
      window->Devices().ShowDeviceOption(position, true, false);
    ASSERT_EQ(window->GetSelectedDevice(), nullptr);
    const Observed before = Observe();
    window->OnMenuCommand(item, "", "");
    EXPECT_EQ(Describe(Between(before, Observe())), "") << item;
  }
}

// Focus into the key-capture edit installs the input hook; a click elsewhere,
// the window hidden to the tray, minimised without one, or destroyed removes
// it, with one control message each; the next focus installs it again.
TEST_F(MainSelectionsTest, KeyCaptureHookFollowsTheEditsFocusOncePerFocus) {
  CPaintManagerUI& pm = window->GetPaintManager();
  pm.AddMessageFilter(&hookControl);
  window->ShowWindow(true, true);
  platform::ProcessPendingMessages();
  window->SelectDevicePage(2);
  window->OnKeyButtonClick(kEditedKey);
  KeyPanel()->SelectFunctionPage(KEYFUNC_KEYBOARD);
  CControlUI* edit = Control(K, "keyset_keyboard_text_edit");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->IsVisible());
  CControlUI* other = nullptr;  // a click on nothing that takes the focus
  using Sent = std::vector<WPARAM>;
  const auto hookOn = [] {
    return CDeviceHook::IsKeyboardHookOn() && CDeviceHook::GetMode() == HOOK_KEY_SINGLEKEY;
  };

  pm.SetFocus(edit);
  EXPECT_TRUE(hookOn());
  pm.SetFocus(other);
  EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
  pm.SetFocus(edit);
  EXPECT_EQ(hookControl.sent, (Sent{1, 0, 1}));
  EXPECT_EQ(capture.keyboardStarts, 2);
  EXPECT_EQ(capture.stops, 1);

  struct Leave {
    const char* name;
    bool tray;
  };
  for (const Leave& leave : {Leave{"hidden to the tray", true}, Leave{"minimised", false}}) {
    SCOPED_TRACE(leave.name);
    window->OnTrayHostChanged(leave.tray);
    hookControl.sent.clear();
    const int starts = capture.keyboardStarts, stops = capture.stops;
    window->GetPaintManager().SendNotify(pm.FindControl("closebtn"), DUI_MSGTYPE_CLICK);
    platform::ProcessPendingMessages();
    EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
    EXPECT_EQ(hookControl.sent, Sent{0});
    EXPECT_EQ(capture.stops, stops + 1);
    // Back again, the next focus installs it once more.
    window->ShowWindow(true, true);
    platform::ProcessPendingMessages();
    pm.SetFocus(other);
    pm.SetFocus(edit);
    EXPECT_TRUE(hookOn());
    EXPECT_EQ(hookControl.sent, (Sent{0, 1}));
    EXPECT_EQ(capture.keyboardStarts, starts + 1);
  }

  const int stops = capture.stops;
  ::DestroyWindow(hwnd);
  EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn());
  EXPECT_EQ(capture.stops, stops + 1);
}

// A double click on a row of the macro's action list opens the action menu;
// another closes the open one first; a menu that closed itself is not
// touched again.
TEST_F(MainSelectionsTest, ActionRowActivationKeepsOneActionMenuOpen) {
  Restore();
  window->SelectDevicePage(3);
  CControlUI* row = Control(K, "macro_action");
  ASSERT_NE(row, nullptr);
  const auto activate = [&](CControlUI* sender) {
    window->GetPaintManager().SendNotify(sender, DUI_MSGTYPE_ITEMACTIVATE);
  };
  activate(row);
  CMenuWnd* first = Window().ActionMenu();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(CMenuWnd::IsMenuOpen(first));
  row->SetName("MACRO_ACTION");
  activate(row);
  row->SetName("macro_action");
  platform::ProcessPendingMessages();
  CMenuWnd* second = Window().ActionMenu();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(CMenuWnd::IsMenuOpen(second));
  if (second != first) {
    EXPECT_FALSE(CMenuWnd::IsMenuOpen(first));
  }

  // The menu closes itself (an item chosen, a click outside); the window's
  // pointer is stale, and the next activation must not touch it.
  CMenuWnd::DestroyMenu();
  platform::ProcessPendingMessages();
  EXPECT_FALSE(CMenuWnd::IsMenuOpen(second));
  activate(row);
  EXPECT_TRUE(CMenuWnd::IsMenuOpen(Window().ActionMenu()));
  activate(MacroList("macro_action_list"));  // not a row
  EXPECT_TRUE(CMenuWnd::IsMenuOpen(Window().ActionMenu()));
  CMenuWnd::DestroyMenu();
  platform::ProcessPendingMessages();
}

TEST_F(MainSelectionsTest, ColourSlidersShowTheirValueInTheirLabels) {
  auto* root = static_cast<CContainerUI*>(window->GetPaintManager().GetRoot()->GetInterface(
      "Container"));
  for (const char* channel : {"R", "G", "B"}) {
    auto* slider = new CSliderUI;
    slider->SetName((std::string(channel) + "_light_slider").c_str());
    auto* label = new CLabelUI;
    label->SetName((std::string(channel) + "_light_label").c_str());
    root->Add(slider);
    root->Add(label);
    slider->SetMaxValue(255);
    slider->SetValue(37);
    window->GetPaintManager().SendNotify(slider, DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(label->GetText().str(), std::string(channel) + " 37");
  }
}

}  // namespace
}  // namespace apptest
