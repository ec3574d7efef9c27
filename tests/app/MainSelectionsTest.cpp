// The main window's routing of selections, value changes, colours, focus,
// marquee ends, item activation and popup menu commands to its actions.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/UIDefs.h"
#include "dui/core/CContainerUI.h"
#include "dui/window/CMenuWnd.h"

using namespace apptest;
using namespace DuiLib;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// Every page action, recorded by name.
class RoutingWnd : public RecordingMainWnd {
 public:
  bool runMenus = true;

  void OnMenuCommand(const CDuiString& name, const CDuiString& data,
                     const CDuiString& text) override {
    if (runMenus)
      CMainWnd::OnMenuCommand(name, data, text);
    else
      RecordingMainWnd::OnMenuCommand(name, data, text);
  }
  bool realHook = false;  // also install and remove the input hook
  void OnHookControl(WPARAM w) override {
    Rec("hook control " + std::to_string(w));
    if (realHook) CMainWnd::OnHookControl(w);
  }
  void SaveCurrentMacro() override { Rec("SaveCurrentMacro"); }
  void OnLightModeSelected() override { Rec("OnLightModeSelected"); }
  void OnCustomLightModeSelected() override { Rec("OnCustomLightModeSelected"); }
  void OnZzccLightModeSelected() override { Rec("OnZzccLightModeSelected"); }
  void OnLightBrightnessChanged() override { Rec("OnLightBrightnessChanged"); }
  void OnLightSpeedChanged() override { Rec("OnLightSpeedChanged"); }
  void OnLightColorfulChanged() override { Rec("OnLightColorfulChanged"); }
  void OnLightDirectionChanged(int d) override { Rec("OnLightDirectionChanged " + N(d)); }
  void OnLightPaletteColorChanged() override { Rec("OnLightPaletteColorChanged"); }
  void OnLightRedEdited() override { Rec("OnLightRedEdited"); }
  void OnLightGreenEdited() override { Rec("OnLightGreenEdited"); }
  void OnLightBlueEdited() override { Rec("OnLightBlueEdited"); }
  void OnMouseSettingOptionSelected(int n) override {
    Rec("OnMouseSettingOptionSelected " + N(n));
  }
  void OnKeyboardKeyLightSelectEnd(TNotifyUI&) override { Rec("OnKeyboardKeyLightSelectEnd"); }
  void OnMouseKeyLightSelectEnd(TNotifyUI&) override { Rec("OnMouseKeyLightSelectEnd"); }
  void OnKeyFunctionSelected() override { Rec("OnKeyFunctionSelected"); }
  void OnMacroRepeatModeSelected() override { Rec("OnMacroRepeatModeSelected"); }
  void OnKeyModifierChecked(int n) override { Rec("OnKeyModifierChecked " + N(n)); }
  void OnMacroSelected() override { Rec("OnMacroSelected"); }
  void StartMacroRecording(int time, int hook) override {
    Rec("StartMacroRecording " + N(time) + "," + N(hook));
  }
  void InsertMacroLeftDown() override { Rec("LeftDown"); }
  void InsertMacroLeftUp() override { Rec("LeftUp"); }
  void InsertMacroMiddleDown() override { Rec("MiddleDown"); }
  void InsertMacroMiddleUp() override { Rec("MiddleUp"); }
  void InsertMacroRightDown() override { Rec("RightDown"); }
  void InsertMacroRightUp() override { Rec("RightUp"); }
  void InsertMacroForwardDown() override { Rec("ForwardDown"); }
  void InsertMacroForwardUp() override { Rec("ForwardUp"); }
  void InsertMacroBackDown() override { Rec("BackDown"); }
  void InsertMacroBackUp() override { Rec("BackUp"); }
  void OnShootGunSelected(int n) override { Rec("OnShootGunSelected " + N(n)); }
  void OnShootBulletSelected(int n) override { Rec("OnShootBulletSelected " + N(n)); }
  void OnShootXDirectionChanged() override { Rec("OnShootXDirectionChanged"); }
  void OnShootYDirectionChanged() override { Rec("OnShootYDirectionChanged"); }
  void OnShootBulletEdited() override { Rec("OnShootBulletEdited"); }
  void OnCustomEqSelected() override { Rec("OnCustomEqSelected"); }
  void OnMagicVoiceSelected(int n) override { Rec("OnMagicVoiceSelected " + N(n)); }
  void OnEqPresetSelected(int n) override { Rec("OnEqPresetSelected " + N(n)); }
  void OnMagicEnableChanged() override { Rec("OnMagicEnableChanged"); }
  void OnMicInChecked() override { Rec("OnMicInChecked"); }
  void OnMicMoniterChecked() override { Rec("OnMicMoniterChecked"); }
  void OnEqBandChanged(int n) override { Rec("OnEqBandChanged " + N(n)); }
  void OnMicInLevelChanged() override { Rec("OnMicInLevelChanged"); }
  void OnMicMoniterLevelChanged() override { Rec("OnMicMoniterLevelChanged"); }
  void OnAudioLightChanged() override { Rec("OnAudioLightChanged"); }
  void OnAudioColorTargetChanged() override { Rec("OnAudioColorTargetChanged"); }
  void OnAudioPaletteColorChanged() override { Rec("OnAudioPaletteColorChanged"); }
  void OnAudioColorEdited(int c) override { Rec("OnAudioColorEdited " + N(c)); }

 private:
  static std::string N(int n) { return std::to_string(n); }
  void Rec(std::string action) { actions.push_back(std::move(action)); }
};

class MainSelectionsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    makeWindow = [] { return std::make_unique<RoutingWnd>(); };
  }
  RoutingWnd& Window() { return static_cast<RoutingWnd&>(*window); }

  // A notification of that type from a control of that name.
  void Raise(const char* type, const char* name) {
    CButtonUI sender;
    sender.SetName(name);
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = &sender;
    window->Notify(msg);
  }
  // A control added to the window's tree, so the engine sees it.
  template <typename T>
  T* Add(const char* name) {
    auto* control = new T;
    control->SetName(name);
    auto* root = static_cast<CContainerUI*>(window->GetPaintManager().GetRoot()->GetInterface(
        "Container"));
    root->Add(control);
    return control;
  }
};

struct RouteCase {
  const char* type;
  const char* name;
  std::vector<std::string> actions;
};

TEST_F(MainSelectionsTest, EachNotificationReachesItsAction) {
  const RouteCase cases[] = {
      // "itemselect": the first row, then the key setting for the key combos.
      {DUI_MSGTYPE_ITEMSELECT, "light_combo_modeSelect", {"OnLightModeSelected"}},
      {DUI_MSGTYPE_ITEMSELECT, "LIGHT_COMBO_MODESELECT", {"OnLightModeSelected"}},
      {DUI_MSGTYPE_ITEMSELECT, "light_combo_custommodeSelect", {"OnCustomLightModeSelected"}},
      {DUI_MSGTYPE_ITEMSELECT, "keyset_function_combo",
       {"OnKeyFunctionSelected", "ApplyKeySetting"}},
      {DUI_MSGTYPE_ITEMSELECT, "keyset_macro_over_combo",
       {"OnMacroRepeatModeSelected", "ApplyKeySetting"}},
      {DUI_MSGTYPE_ITEMSELECT, "keyset_media_combo", {"ApplyKeySetting"}},
      {DUI_MSGTYPE_ITEMSELECT, "keyset_combokey_combo", {"ApplyKeySetting"}},
      {DUI_MSGTYPE_ITEMSELECT, "macro_name_list", {"OnMacroSelected"}},
      {DUI_MSGTYPE_ITEMSELECT, "custom_eq_name_combo", {"OnCustomEqSelected"}},
      {DUI_MSGTYPE_ITEMSELECT, "light_combo_ZZCCmodeSelect", {"OnZzccLightModeSelected"}},
      {DUI_MSGTYPE_ITEMSELECT, "light_combo_audiomodeSelect", {"OnAudioLightChanged"}},
      // "selectchanged": indexed names need digits after the last underscore.
      {DUI_MSGTYPE_SELECTCHANGED, "mouse_device_seting_option_2",
       {"OnMouseSettingOptionSelected 2"}},
      {DUI_MSGTYPE_SELECTCHANGED, "shoot_gun_op_3", {"OnShootGunSelected 3"}},
      {DUI_MSGTYPE_SELECTCHANGED, "bullet_op_12", {"OnShootBulletSelected 12"}},
      {DUI_MSGTYPE_SELECTCHANGED, "magic_option_4", {"OnMagicVoiceSelected 4"}},
      {DUI_MSGTYPE_SELECTCHANGED, "6533_eq_option_13", {"OnEqPresetSelected 13"}},
      {DUI_MSGTYPE_SELECTCHANGED, "KEY_COMBOX_CHECK_1", {"OnKeyModifierChecked 1"}},
      {DUI_MSGTYPE_SELECTCHANGED, "magic_option_x", {}},
      {DUI_MSGTYPE_SELECTCHANGED, "magic_option_", {}},
      {DUI_MSGTYPE_SELECTCHANGED, "magic_option_1x", {}},
      {DUI_MSGTYPE_SELECTCHANGED, "synchro_device_select", {}},
      {DUI_MSGTYPE_SELECTCHANGED, "deng_FXL_check", {"OnLightDirectionChanged 1"}},
      {DUI_MSGTYPE_SELECTCHANGED, "deng_FXR_check", {"OnLightDirectionChanged 0"}},
      {DUI_MSGTYPE_SELECTCHANGED, "deng_7color_check", {"OnLightColorfulChanged"}},
      {DUI_MSGTYPE_SELECTCHANGED, "bullet_x_check", {"OnShootXDirectionChanged"}},
      {DUI_MSGTYPE_SELECTCHANGED, "bullet_y_check", {"OnShootYDirectionChanged"}},
      {DUI_MSGTYPE_SELECTCHANGED, "magic_enable_option", {"OnMagicEnableChanged"}},
      {DUI_MSGTYPE_SELECTCHANGED, "6533_MicIn_option", {"OnMicInChecked"}},
      {DUI_MSGTYPE_SELECTCHANGED, "6533_MicMoniter_option", {"OnMicMoniterChecked"}},
      {DUI_MSGTYPE_SELECTCHANGED, "deng_7audiocolor_check", {"OnAudioLightChanged"}},
      {DUI_MSGTYPE_SELECTCHANGED, "audio_BkColor_check", {"OnAudioColorTargetChanged"}},
      {DUI_MSGTYPE_SELECTCHANGED, "audio_FgColor_check", {"OnAudioColorTargetChanged"}},
      // "valuechanged", "colorchanged"
      {DUI_MSGTYPE_VALUECHANGED, "6533_eq_hz_slider_9", {"OnEqBandChanged 9"}},
      {DUI_MSGTYPE_VALUECHANGED, "deng_light_slider", {"OnLightBrightnessChanged"}},
      {DUI_MSGTYPE_VALUECHANGED, "deng_speed_slider", {"OnLightSpeedChanged"}},
      {DUI_MSGTYPE_VALUECHANGED, "6533_MicIn_slider", {"OnMicInLevelChanged"}},
      {DUI_MSGTYPE_VALUECHANGED, "6533_MicMoniter_slider", {"OnMicMoniterLevelChanged"}},
      {DUI_MSGTYPE_MOVEVALUECHANGED, "deng_light_slider", {}},
      {DUI_MSGTYPE_COLORCHANGED, "deng_Color_Pallet", {"OnLightPaletteColorChanged"}},
      {DUI_MSGTYPE_COLORCHANGED, "deng_audioColor_Pallet", {"OnAudioPaletteColorChanged"}},
      // "killfocus": committed edits, then the key-setting edits.
      {DUI_MSGTYPE_KILLFOCUS, "deng_edit_R", {"OnLightRedEdited"}},
      {DUI_MSGTYPE_KILLFOCUS, "deng_edit_G", {"OnLightGreenEdited"}},
      {DUI_MSGTYPE_KILLFOCUS, "deng_edit_B", {"OnLightBlueEdited"}},
      {DUI_MSGTYPE_KILLFOCUS, "deng_audioedit_R", {"OnAudioColorEdited 0"}},
      {DUI_MSGTYPE_KILLFOCUS, "deng_audioedit_G", {"OnAudioColorEdited 1"}},
      {DUI_MSGTYPE_KILLFOCUS, "deng_audioedit_B", {"OnAudioColorEdited 2"}},
      {DUI_MSGTYPE_KILLFOCUS, "bullet_x_eidt", {"OnShootBulletEdited"}},
      {DUI_MSGTYPE_KILLFOCUS, "bullet_y_eidt", {"OnShootBulletEdited"}},
      {DUI_MSGTYPE_KILLFOCUS, "bullet_delay_eidt", {"OnShootBulletEdited"}},
      {DUI_MSGTYPE_KILLFOCUS, "macro_delay", {"SaveCurrentMacro"}},
      {DUI_MSGTYPE_KILLFOCUS, "keyset_mouseswing_num_edit", {"ApplyKeySetting"}},
      {DUI_MSGTYPE_KILLFOCUS, "keyset_macro_cycle_edit", {"ApplyKeySetting"}},
      // The key-capture edit's hook was never on: nothing to remove.
      {DUI_MSGTYPE_KILLFOCUS, "keyset_keyboard_text_edit", {}},
      // Marquee ends; names that match nothing.
      {"click_select_end", "device_key_light", {"OnKeyboardKeyLightSelectEnd"}},
      {"click_select_end", "mouse_device_key_light", {"OnMouseKeyLightSelectEnd"}},
      {DUI_MSGTYPE_ITEMSELECT, "no_such_control", {}},
      {DUI_MSGTYPE_KILLFOCUS, "", {}},
  };
  Create();
  for (const RouteCase& row : cases) {
    window->actions.clear();
    Raise(row.type, row.name);
    EXPECT_THAT(window->actions, ElementsAreArray(row.actions)) << row.type << " " << row.name;
  }
}

TEST_F(MainSelectionsTest, ColourSlidersShowTheirValueInTheirLabels) {
  Create();
  for (const char* channel : {"R", "G", "B"}) {
    auto* slider = Add<CSliderUI>((std::string(channel) + "_light_slider").c_str());
    auto* label = Add<CLabelUI>((std::string(channel) + "_light_label").c_str());
    slider->SetMaxValue(255);
    slider->SetValue(37);
    TNotifyUI msg;
    msg.sType = DUI_MSGTYPE_VALUECHANGED;
    msg.pSender = slider;
    window->Notify(msg);
    EXPECT_EQ(label->GetText().str(), std::string(channel) + " 37");
  }
}

struct MenuCase {
  const char* item;
  std::vector<std::string> actions;
};

TEST_F(MainSelectionsTest, MenuItemsInsertSaveOnceOrStartRecordingInTheirModes) {
  const MenuCase cases[] = {
      {"left_click", {"LeftDown", "LeftUp", "SaveCurrentMacro"}},
      {"left_down", {"LeftDown", "SaveCurrentMacro"}},
      {"left_up", {"LeftUp", "SaveCurrentMacro"}},
      {"MIDDLE_click", {"MiddleDown", "MiddleUp", "SaveCurrentMacro"}},
      {"right_down", {"RightDown", "SaveCurrentMacro"}},
      {"forward_up", {"ForwardUp", "SaveCurrentMacro"}},
      {"back_click", {"BackDown", "BackUp", "SaveCurrentMacro"}},
      {"redio_previous_constant_time", {"StartMacroRecording 2,8"}},
      {"redio_previous_ignore_time", {"StartMacroRecording 3,8"}},
      {"redio_later_constant_time", {"StartMacroRecording 2,16"}},
      {"redio_later_ignore_time", {"StartMacroRecording 3,16"}},
      {"macro_action_edit", {"StartMacroRecording 3,32"}},
      // Without a selected device the measured-wait items do nothing.
      {"redio_previous_record_time", {}},
      {"redio_later_record_time", {}},
      {"left_double", {}},
      {"exit", {}},
  };
  Create();
  for (const MenuCase& row : cases) {
    window->actions.clear();
    window->OnMenuCommand(row.item, "", "");
    EXPECT_THAT(window->actions, ElementsAreArray(row.actions)) << row.item;
  }
}

// Focus into the key-capture edit switches the hook on, leaving it (a click
// elsewhere, the window hidden to the tray or minimised) off, once each.
TEST_F(MainSelectionsTest, KeyCaptureHookFollowsTheEditsFocusOncePerFocus) {
  Create();
  auto* edit = Add<CEditUI>("keyset_keyboard_text_edit");
  auto* other = Add<CEditUI>("other_edit");
  CPaintManagerUI& pm = window->GetPaintManager();
  window->ShowWindow(true, true);
  platform::ProcessPendingMessages();
  window->actions.clear();

  pm.SetFocus(edit);
  pm.SetFocus(other);
  pm.SetFocus(edit);
  EXPECT_THAT(window->actions, ElementsAre("hook control 1", "hook control 0", "hook control 1"));
  window->actions.clear();
  Click("closebtn");  // hidden to the tray
  platform::ProcessPendingMessages();
  EXPECT_THAT(window->actions, ElementsAre("hook control 0"));
}

// With the input hook really installed, hiding removes it once (the hide's
// own removal and the edit's lost focus do not both send), and the next focus
// installs it again.
TEST_F(MainSelectionsTest, KeyCaptureHookRemovedOnceOnHideAndInstalledAgainOnFocus) {
  for (const bool withTray : {true, false}) {
    tray.available = withTray;
    Create();
    Window().realHook = true;
    auto* edit = Add<CEditUI>("keyset_keyboard_text_edit");
    auto* other = Add<CEditUI>("other_edit");
    CPaintManagerUI& pm = window->GetPaintManager();
    window->ShowWindow(true, true);
    platform::ProcessPendingMessages();
    window->actions.clear();
    pm.SetFocus(edit);
    Click("closebtn");
    platform::ProcessPendingMessages();
    EXPECT_THAT(window->actions, ElementsAre("hook control 1", "hook control 0"))
        << (withTray ? "hidden to the tray" : "minimised");
    window->actions.clear();
    pm.SetFocus(other);
    pm.SetFocus(edit);
    EXPECT_THAT(window->actions, ElementsAre("hook control 1")) << withTray;
    Destroy();
  }
}

TEST_F(MainSelectionsTest, KeyCaptureHookEndsWhenMinimisedWithoutTrayOrDestroyed) {
  tray.available = false;
  Create();
  auto* edit = Add<CEditUI>("keyset_keyboard_text_edit");
  CPaintManagerUI& pm = window->GetPaintManager();
  window->ShowWindow(true, true);
  platform::ProcessPendingMessages();
  window->actions.clear();
  pm.SetFocus(edit);
  Click("closebtn");  // no tray: minimised
  platform::ProcessPendingMessages();
  EXPECT_THAT(window->actions, ElementsAre("hook control 1", "hook control 0"));

  window->actions.clear();
  pm.SetFocus(nullptr);
  pm.SetFocus(edit);
  RoutingWnd& routing = Window();
  ::DestroyWindow(hwnd);
  EXPECT_THAT(routing.actions, ElementsAre("hook control 1", "hook control 0"));
}

TEST_F(MainSelectionsTest, ActionRowActivationKeepsOneActionMenuOpen) {
  Create();
  Raise(DUI_MSGTYPE_ITEMACTIVATE, "macro_action");
  CMenuWnd* first = Window().ActionMenu();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(CMenuWnd::IsMenuOpen(first));
  Raise(DUI_MSGTYPE_ITEMACTIVATE, "MACRO_ACTION");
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
  Raise(DUI_MSGTYPE_ITEMACTIVATE, "macro_action");
  EXPECT_TRUE(CMenuWnd::IsMenuOpen(Window().ActionMenu()));
  Raise(DUI_MSGTYPE_ITEMACTIVATE, "macro_action_list");  // not a row
  EXPECT_TRUE(CMenuWnd::IsMenuOpen(Window().ActionMenu()));
  CMenuWnd::DestroyMenu();
  platform::ProcessPendingMessages();
}

}  // namespace
