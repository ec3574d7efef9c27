// CMainWnd's selection, value, colour, focus, marquee and activation
// notifications, routed by the sender's name. Each handler runs its tests one
// after the other; within a test the first matching row runs.
#include <span>
#include <string>

#include "app/CMainWnd.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceKindTable.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CControlUI.h"
#include "dui/window/CMenuWnd.h"
#include "messages/AppMessages.h"
#include "panels/PreviewClock.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/TextConversions.h"

using namespace DuiLib;

namespace {

namespace dev = skin::DeviceOption_xml;
namespace prof = skin::DeviceProfile_xml;
namespace light = skin::LightControl_xml;
namespace keyset = skin::KeySetControl_xml;
namespace macro = skin::MacroControl_xml;
namespace shoot = skin::ShootControl_xml;
namespace voice = skin::Voice6533Control_xml;
namespace magic = skin::MagicControl_xml;
namespace kbd = skin::keyboarddevice_xml;
namespace mouse = skin::mousedevice_xml;

// Controls outside the skin contract: the mirrored DPI pair, the colour
// sliders and their labels, the marquee of the keyboard's light picture, and
// the rows of the macro's action list with their delay edits.
constexpr const char kOverlayDpiSlider[] = "ovrin_DPI_slider_";
constexpr const char kOverlayDpiEdit[] = "ovrin_DPI_edit_";
constexpr const char kKeyboardKeyLight[] = "device_key_light";
constexpr const char kMacroActionRow[] = "macro_action";
constexpr const char kMacroDelayEdit[] = "macro_delay";

using NamedAction = void (*)(CMainWnd&, TNotifyUI&);
using IndexedAction = void (*)(CMainWnd&, int n, TNotifyUI&);

struct NamedRoute {
  const char* name;
  NamedAction action;  // null: recognised, nothing to do
};

struct IndexedRoute {
  const char* prefix;
  IndexedAction action;
};

// The first row whose name equals the sender's (without ASCII case) runs.
bool RunNamed(std::span<const NamedRoute> table, CMainWnd& window, TNotifyUI& msg,
              const CDuiString& name) {
  for (const NamedRoute& row : table) {
    if (name.CompareNoCase(row.name) != 0) continue;
    if (row.action) row.action(window, msg);
    return true;
  }
  return false;
}

// Names of the form prefix + decimal digits; the first row with that prefix runs.
bool RunIndexed(std::span<const IndexedRoute> table, CMainWnd& window, TNotifyUI& msg,
                const CDuiString& name) {
  CDuiString prefix;
  int n = 0;
  if (!SplitNameDigits(name, prefix, n)) return false;
  for (const IndexedRoute& row : table) {
    if (prefix.CompareNoCase(row.prefix) != 0) continue;
    row.action(window, n, msg);
    return true;
  }
  return false;
}

bool IsOneOf(std::span<const char* const> names, const CDuiString& name) {
  for (const char* candidate : names)
    if (name.CompareNoCase(candidate) == 0) return true;
  return false;
}

// A colour slider's value into its label as "<channel> <value>".
void ShowChannelValue(CMainWnd& window, TNotifyUI& msg, const char* label, const char* channel) {
  auto* slider = msg.pSender ? static_cast<CSliderUI*>(msg.pSender->GetInterface("Slider")) : nullptr;
  CControlUI* target = window.GetPaintManager().FindControl(label);
  if (!slider || !target) return;
  target->SetText(std::string(channel) + " " + std::to_string(slider->GetValue()));
}

// ---- "itemselect"

const NamedRoute kItemSelectRoutes[] = {
    {prof::device_profile_combo, [](CMainWnd& w, TNotifyUI& m) { w.OnProfilePicked(m.pSender); }},
    {light::light_combo_modeSelect, [](CMainWnd& w, TNotifyUI&) { w.OnLightModeSelected(); }},
    {light::light_combo_custommodeSelect,
     [](CMainWnd& w, TNotifyUI&) { w.OnCustomLightModeSelected(); }},
    {keyset::keyset_function_combo, [](CMainWnd& w, TNotifyUI&) { w.OnKeyFunctionSelected(); }},
    {keyset::keyset_macro_over_combo,
     [](CMainWnd& w, TNotifyUI&) { w.OnMacroRepeatModeSelected(); }},
    {macro::macro_name_list, [](CMainWnd& w, TNotifyUI&) { w.OnMacroSelected(); }},
    {voice::custom_eq_name_combo, [](CMainWnd& w, TNotifyUI&) { w.OnCustomEqSelected(); }},
    {light::light_combo_ZZCCmodeSelect,
     [](CMainWnd& w, TNotifyUI&) { w.OnZzccLightModeSelected(); }},
    {light::light_combo_audiomodeSelect, [](CMainWnd& w, TNotifyUI&) { w.OnAudioLightChanged(); }},
};

// Combos whose choice is applied to the edited key (after their own action).
constexpr const char* kKeySettingCombos[] = {
    keyset::keyset_function_combo, keyset::keyset_mousekey_combo,
    keyset::keyset_mouseswing_combo, keyset::keyset_mousewheel_combo,
    keyset::keyset_mousedpi_combo, keyset::keyset_media_combo,
    keyset::keyset_system_combo, keyset::keyset_macro_combo,
    keyset::keyset_macro_over_combo, keyset::keyset_gunkey_combo,
    keyset::keyset_combokey_combo,
};

// ---- "selectchanged"

const IndexedRoute kSelectChangedIndexed[] = {
    {mouse::DPI_enable_check_.prefix, [](CMainWnd& w, int n, TNotifyUI&) { w.OnDpiStageEnabled(n); }},
    {mouse::DPI_select_check_.prefix,
     [](CMainWnd& w, int n, TNotifyUI&) { w.OnDpiStageSelected(n); }},
    {kbd::polling_rate_option_.prefix,
     [](CMainWnd& w, int n, TNotifyUI&) { w.OnPollingRateSelected(n); }},
    {kbd::repeat_delay_check_.prefix,
     [](CMainWnd& w, int n, TNotifyUI&) { w.OnRepeatDelaySelected(n); }},
    {mouse::mouse_device_seting_option_.prefix,
     [](CMainWnd& w, int n, TNotifyUI&) { w.OnMouseSettingOptionSelected(n); }},
    {shoot::shoot_gun_op_.prefix, [](CMainWnd& w, int n, TNotifyUI&) { w.OnShootGunSelected(n); }},
    {shoot::bullet_op_.prefix, [](CMainWnd& w, int n, TNotifyUI&) { w.OnShootBulletSelected(n); }},
    {magic::magic_option_.prefix, [](CMainWnd& w, int n, TNotifyUI&) { w.OnMagicVoiceSelected(n); }},
    {voice::_6533_eq_option_.prefix,
     [](CMainWnd& w, int n, TNotifyUI&) { w.OnEqPresetSelected(n); }},
    {keyset::key_ComBox_check_.prefix,
     [](CMainWnd& w, int n, TNotifyUI&) { w.OnKeyModifierChecked(n); }},
};

const NamedRoute kSelectChangedSettings[] = {
    {mouse::pointer_precision_check, [](CMainWnd& w, TNotifyUI&) { w.OnPointerPrecisionChanged(); }},
    {mouse::scrolls_page_check, [](CMainWnd& w, TNotifyUI&) { w.OnScrollsPageChanged(); }},
    {kbd::winlockflag_option, [](CMainWnd& w, TNotifyUI&) { w.OnKeyboardFlagChanged(6); }},
    {kbd::wflag_option, [](CMainWnd& w, TNotifyUI&) { w.OnKeyboardFlagChanged(5); }},
    {kbd::_6flag_option, [](CMainWnd& w, TNotifyUI&) { w.OnKeyboardFlagChanged(3); }},
    {dev::synchro_device_select, nullptr},
};

const NamedRoute kSelectChangedOptions[] = {
    {dev::device_select, nullptr},  // Notify has run OnDeviceOptionSelected already
    {prof::deng_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(1, m.pSender); }},
    {prof::key_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(2, m.pSender); }},
    {prof::macro_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(3, m.pSender); }},
    {prof::system_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(4, m.pSender); }},
    {prof::cursor_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(5, m.pSender); }},
    {prof::_6533_voice_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(6, m.pSender); }},
    {prof::magic_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(7, m.pSender); }},
    {prof::Virtual7_1_Op_tab, [](CMainWnd& w, TNotifyUI& m) { w.SelectDevicePage(8, m.pSender); }},
    {light::deng_FXL_check, [](CMainWnd& w, TNotifyUI&) { w.OnLightDirectionChanged(1); }},
    {light::deng_FXR_check, [](CMainWnd& w, TNotifyUI&) { w.OnLightDirectionChanged(0); }},
    {light::deng_7color_check, [](CMainWnd& w, TNotifyUI&) { w.OnLightColorfulChanged(); }},
    {shoot::bullet_x_check, [](CMainWnd& w, TNotifyUI&) { w.OnShootXDirectionChanged(); }},
    {shoot::bullet_y_check, [](CMainWnd& w, TNotifyUI&) { w.OnShootYDirectionChanged(); }},
    {magic::magic_enable_option, [](CMainWnd& w, TNotifyUI&) { w.OnMagicEnableChanged(); }},
    {voice::_6533_MicIn_option, [](CMainWnd& w, TNotifyUI&) { w.OnMicInChecked(); }},
    {voice::_6533_MicMoniter_option, [](CMainWnd& w, TNotifyUI&) { w.OnMicMoniterChecked(); }},
    {light::deng_7audiocolor_check, [](CMainWnd& w, TNotifyUI&) { w.OnAudioLightChanged(); }},
    {light::audio_BkColor_check, [](CMainWnd& w, TNotifyUI&) { w.OnAudioColorTargetChanged(); }},
    {light::audio_FgColor_check, [](CMainWnd& w, TNotifyUI&) { w.OnAudioColorTargetChanged(); }},
};

// ---- "valuechanged" (a slider released) and "movevaluechanged" (dragged)

const IndexedRoute kValueChangedIndexed[] = {
    {mouse::DPI_slider_.prefix, [](CMainWnd& w, int n, TNotifyUI&) { w.OnDpiSliderReleased(n); }},
    {voice::_6533_eq_hz_slider_.prefix,
     [](CMainWnd& w, int n, TNotifyUI&) { w.OnEqBandChanged(n); }},
};

const NamedRoute kValueChangedRoutes[] = {
    {mouse::pointer_speed_slider, [](CMainWnd& w, TNotifyUI&) { w.OnPointerSpeedChanged(); }},
    {mouse::scroll_speed_slider, [](CMainWnd& w, TNotifyUI&) { w.OnScrollSpeedChanged(); }},
    {mouse::double_click_slider, [](CMainWnd& w, TNotifyUI&) { w.OnDoubleClickSpeedChanged(); }},
    {kbd::repeat_rate_slider, [](CMainWnd& w, TNotifyUI&) { w.OnRepeatRateChanged(); }},
    {light::deng_light_slider, [](CMainWnd& w, TNotifyUI&) { w.OnLightBrightnessChanged(); }},
    {light::deng_speed_slider, [](CMainWnd& w, TNotifyUI&) { w.OnLightSpeedChanged(); }},
    {voice::_6533_MicIn_slider, [](CMainWnd& w, TNotifyUI&) { w.OnMicInLevelChanged(); }},
    {voice::_6533_MicMoniter_slider, [](CMainWnd& w, TNotifyUI&) { w.OnMicMoniterLevelChanged(); }},
    {"R_light_slider", [](CMainWnd& w, TNotifyUI& m) { ShowChannelValue(w, m, "R_light_label", "R"); }},
    {"G_light_slider", [](CMainWnd& w, TNotifyUI& m) { ShowChannelValue(w, m, "G_light_label", "G"); }},
    {"B_light_slider", [](CMainWnd& w, TNotifyUI& m) { ShowChannelValue(w, m, "B_light_label", "B"); }},
};

const IndexedRoute kMoveValueChangedIndexed[] = {
    {kOverlayDpiSlider,
     [](CMainWnd& w, int n, TNotifyUI& m) { w.OnOverlayDpiSliderMoved(m.pSender, n); }},
    {mouse::DPI_slider_.prefix, [](CMainWnd& w, int n, TNotifyUI&) { w.OnDpiSliderMoved(n); }},
};

// ---- "colorchanged"

const NamedRoute kColorChangedRoutes[] = {
    {light::deng_Color_Pallet, [](CMainWnd& w, TNotifyUI&) { w.OnLightPaletteColorChanged(); }},
    {light::deng_audioColor_Pallet, [](CMainWnd& w, TNotifyUI&) { w.OnAudioPaletteColorChanged(); }},
};

// ---- "killfocus"

const IndexedRoute kKillFocusIndexed[] = {
    {kOverlayDpiEdit, [](CMainWnd& w, int n, TNotifyUI& m) { w.OnOverlayDpiEdited(m.pSender, n); }},
    {mouse::DPI_edit_.prefix, [](CMainWnd& w, int n, TNotifyUI&) { w.OnDpiEdited(n); }},
};

const NamedRoute kKillFocusRoutes[] = {
    {light::deng_edit_R, [](CMainWnd& w, TNotifyUI&) { w.OnLightRedEdited(); }},
    {light::deng_edit_G, [](CMainWnd& w, TNotifyUI&) { w.OnLightGreenEdited(); }},
    {light::deng_edit_B, [](CMainWnd& w, TNotifyUI&) { w.OnLightBlueEdited(); }},
    {light::deng_audioedit_R, [](CMainWnd& w, TNotifyUI&) { w.OnAudioColorEdited(0); }},
    {light::deng_audioedit_G, [](CMainWnd& w, TNotifyUI&) { w.OnAudioColorEdited(1); }},
    {light::deng_audioedit_B, [](CMainWnd& w, TNotifyUI&) { w.OnAudioColorEdited(2); }},
    {keyset::keyset_keyboard_text_edit, [](CMainWnd& w, TNotifyUI&) { w.SetKeyCaptureHook(false); }},
    {shoot::bullet_x_eidt, [](CMainWnd& w, TNotifyUI&) { w.OnShootBulletEdited(); }},
    {shoot::bullet_y_eidt, [](CMainWnd& w, TNotifyUI&) { w.OnShootBulletEdited(); }},
    {shoot::bullet_delay_eidt, [](CMainWnd& w, TNotifyUI&) { w.OnShootBulletEdited(); }},
    {kMacroDelayEdit, [](CMainWnd& w, TNotifyUI&) { w.SaveCurrentMacro(); }},
};

// Edits whose text is applied to the edited key when they lose the focus.
constexpr const char* kKeySettingEdits[] = {
    keyset::keyset_mouseswing_num_edit,     keyset::keyset_mouseswing_delay_edit,
    keyset::keyset_mouseswing_speed_edit,   keyset::keyset_mousewheel_num_edit,
    keyset::keyset_mousewheel_delay_edit,   keyset::keyset_mousewheel_speed_edit,
    keyset::keyset_mousefire_interval_edit, keyset::keyset_mousefire_num_edit,
    keyset::keyset_macro_cycle_edit,
};

// ---- "click_select_end"

const NamedRoute kSelectEndRoutes[] = {
    {kKeyboardKeyLight, [](CMainWnd& w, TNotifyUI& m) { w.OnKeyboardKeyLightSelectEnd(m); }},
    {mouse::mouse_device_key_light,
     [](CMainWnd& w, TNotifyUI& m) { w.OnMouseKeyLightSelectEnd(m); }},
};

// The sender's name, copied: an action may rebuild the control.
CDuiString SenderName(const TNotifyUI& msg) {
  return msg.pSender ? msg.pSender->GetName() : CDuiString();
}

}  // namespace

void CMainWnd::OnItemSelectNotify(TNotifyUI& msg) {
  const CDuiString name = SenderName(msg);
  if (name.IsEmpty()) return;
  RunNamed(kItemSelectRoutes, *this, msg, name);
  if (IsOneOf(kKeySettingCombos, name)) ApplyKeySetting();
}

void CMainWnd::OnSelectChangedNotify(TNotifyUI& msg) {
  const CDuiString name = SenderName(msg);
  if (name.IsEmpty()) return;
  RunIndexed(kSelectChangedIndexed, *this, msg, name);
  RunNamed(kSelectChangedSettings, *this, msg, name);
  RunNamed(kSelectChangedOptions, *this, msg, name);
}

void CMainWnd::OnValueChangedNotify(TNotifyUI& msg) {
  const CDuiString name = SenderName(msg);
  if (name.IsEmpty()) return;
  RunIndexed(kValueChangedIndexed, *this, msg, name);
  RunNamed(kValueChangedRoutes, *this, msg, name);
}

void CMainWnd::OnMoveValueChangedNotify(TNotifyUI& msg) {
  const CDuiString name = SenderName(msg);
  if (name.IsEmpty()) return;
  RunIndexed(kMoveValueChangedIndexed, *this, msg, name);
}

void CMainWnd::OnColorChangedNotify(TNotifyUI& msg) {
  const CDuiString name = SenderName(msg);
  if (name.IsEmpty()) return;
  RunNamed(kColorChangedRoutes, *this, msg, name);
}

void CMainWnd::OnKillFocusNotify(TNotifyUI& msg) {
  const CDuiString name = SenderName(msg);
  if (name.IsEmpty()) return;
  RunIndexed(kKillFocusIndexed, *this, msg, name);
  RunNamed(kKillFocusRoutes, *this, msg, name);
  if (IsOneOf(kKeySettingEdits, name)) ApplyKeySetting();
}

void CMainWnd::OnSelectEndNotify(TNotifyUI& msg) {
  const CDuiString name = SenderName(msg);
  if (name.IsEmpty()) return;
  RunNamed(kSelectEndRoutes, *this, msg, name);
}

void CMainWnd::OnEditSetFocus(TNotifyUI& msg) {
  if (SenderName(msg).CompareNoCase(keyset::keyset_keyboard_text_edit) == 0)
    SetKeyCaptureHook(true);
}

void CMainWnd::OnItemActivate(TNotifyUI& msg) {
  if (SenderName(msg).CompareNoCase(kMacroActionRow) == 0) ShowActionMenu();
}

void CMainWnd::SetKeyCaptureHook(bool on) {
  if (on == m_bKeyCaptureHook) return;
  m_bKeyCaptureHook = on;
  SendMessage(UWM_HOOK_CONTROL_MSG, on ? 1 : 0, 0);
}

void CMainWnd::ShowActionMenu() {
  // Menus delete themselves when they close; only a live one is destroyed.
  if (m_pActionMenu && CMenuWnd::IsMenuOpen(m_pActionMenu)) CMenuWnd::DestroyMenu();
  m_pActionMenu = nullptr;
  const platform::ScreenPoint cursor = platform::CursorPosition();
  m_pActionMenu = CMenuWnd::CreateMenu(nullptr, skin::macro_action_menu_xml::kFile,
                                       POINT{cursor.x, cursor.y}, &m_pm, nullptr,
                                       eMenuAlignment_Left | eMenuAlignment_Top);
}

void CMainWnd::SelectDevicePage(int page, DuiLib::CControlUI* tab) {
  CQuillmarUSBDevice* device = GetSelectedDevice();
  if (!device) return;
  if (page != device->GetFunctionTab()) m_macros.EndMacroRecordingOnLeave(tab);
  device->SelectFunctionTab(page);
  if (CDeviceProfileUI* profiles = device->GetProfilePanel()) profiles->SelectPageTab(page);
  PreviewClock::Wake();  // the tab may show the key picture again
}

CQuillmarUSBDevice* CMainWnd::FindPageOf(CControlUI* control) {
  for (CControlUI* up = control; up; up = up->GetParent()) {
    for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
      for (CQuillmarUSBDevice* page : KindPages(kind))
        if (static_cast<CControlUI*>(page) == up) return page;
  }
  return nullptr;
}

void CMainWnd::OnProfilePicked(CControlUI* sender) {
  CQuillmarUSBDevice* device = FindPageOf(sender);
  if (!device) device = GetSelectedDevice();
  if (!device) return;
  m_profiles.OnProfilePicked(device);
}
