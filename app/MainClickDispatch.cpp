// CMainWnd's control notifications: dispatch by type, and clicks by name.
#include "app/CMainWnd.h"
#include "dui/core/CControlUI.h"
#include "messages/AppMessages.h"
#include "platform/message/Broadcast.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/TextConversions.h"

using namespace DuiLib;

namespace {

using Action = void (*)(CMainWnd&);

struct IndexedClick {
  const char* prefix;
  void (*action)(CMainWnd&, int n);
};

// Prefixes compare without case against the whole prefix that the name split gives.
const IndexedClick kIndexedClicks[] = {
    {skin::keyboarddevice_xml::key_.prefix, [](CMainWnd& w, int n) { w.OnKeyButtonClick(n); }},
    {skin::LightControl_xml::color_option_.prefix,
     [](CMainWnd& w, int n) { w.OnColorPresetClicked(n); }},
    {skin::LightControl_xml::audiocolor_option_.prefix,
     [](CMainWnd& w, int n) { w.OnAudioColorOptionClicked(n); }},
    {"windowdeviceset_", nullptr},  // the desktop's keyboard or mouse settings
    {skin::mousedevice_xml::DPI_color_option_.prefix,
     [](CMainWnd& w, int n) { w.OpenDpiColorPicker(n); }},
};

// Only a number written plainly names a control: "key_x" or "key_07" is none.
bool SplitIndexedName(const CDuiString& name, CDuiString& prefix, int& n) {
  if (!SplitNameDigits(name, prefix, n)) return false;
  const std::string& text = name.str();
  const size_t digits = text.rfind('_') + 1;
  return text[digits] != '0' || digits + 1 == text.size();
}

struct PlainClick {
  const char* name;
  bool exactCase;
  Action action;
};

const PlainClick kPlainClicks[] = {
    {skin::DeviceProfile_xml::default_btn, false, [](CMainWnd& w) { w.OnRestoreDefaults(); }},
    {skin::keyboarddevice_xml::reset_repeat_btn, false,
     [](CMainWnd& w) { w.OnResetRepeatClicked(); }},
    {skin::DeviceProfile_xml::device_add_btn, false, [](CMainWnd& w) { w.OnAddProfile(); }},
    {skin::DeviceProfile_xml::device_sub_btn, false, [](CMainWnd& w) { w.OnDeleteProfile(); }},
    {skin::DeviceProfile_xml::device_export_btn, false, [](CMainWnd& w) { w.OnExportProfile(); }},
    {skin::DeviceProfile_xml::device_import_btn, false, [](CMainWnd& w) { w.OnImportProfile(); }},
    {skin::DeviceProfile_xml::device_copy_btn, false, [](CMainWnd& w) { w.OnCopyProfile(); }},
    {skin::DeviceProfile_xml::device_reset_btn, false, [](CMainWnd& w) { w.OnResetProfile(); }},
    {skin::DeviceProfile_xml::device_profile_edit_save_btn, false,
     [](CMainWnd& w) { w.OnRenameProfile(); }},
    {skin::KeySetControl_xml::key_butt_keysave, false, [](CMainWnd& w) { w.ApplyKeySetting(); }},
    {skin::KeySetControl_xml::key_butt_keydefalut, false,
     [](CMainWnd& w) { w.OnKeyDefaultClicked(); }},
    {skin::KeySetControl_xml::key_butt_keycancel, false,
     [](CMainWnd& w) { w.OnKeyCancelClicked(); }},
    {skin::KeySetControl_xml::key_butt_prosave, false,
     [](CMainWnd& w) { w.SaveKeySettingsToDevice(); }},
    {skin::MacroControl_xml::macro_btn_starredio, false,
     [](CMainWnd& w) { w.OnMacroStartRecordClicked(); }},
    {skin::MacroControl_xml::macro_btn_stopredio, false,
     [](CMainWnd& w) {
       w.OnMacroStopRecordClicked();
       w.SetDeviceSwitchingEnabled(0, 0);
     }},
    {skin::MacroControl_xml::macro_btn_name_add, false, [](CMainWnd& w) { w.OnMacroAddClicked(); }},
    {skin::MacroControl_xml::macro_btn_name_sub, false,
     [](CMainWnd& w) { w.OnMacroDeleteClicked(); }},
    {skin::MacroControl_xml::macro_btn_name_edit, false,
     [](CMainWnd& w) { w.OnMacroRenameClicked(); }},
    {skin::MacroControl_xml::macro_btn_save, false, [](CMainWnd& w) { w.SaveCurrentMacro(); }},
    {skin::MacroControl_xml::macro_btn_cancel, false,
     [](CMainWnd& w) { w.OnMacroCancelClicked(); }},
    {skin::MacroControl_xml::macro_btn_export, false,
     [](CMainWnd& w) { w.OnMacroExportClicked(); }},
    {skin::MacroControl_xml::macro_btn_import, false,
     [](CMainWnd& w) { w.OnMacroImportClicked(); }},
    {skin::MacroControl_xml::macro_btn_up, false,
     [](CMainWnd& w) {
       w.OnMacroActionUpClicked();
       w.SetDeviceSwitchingEnabled(0, 0);
     }},
    {skin::MacroControl_xml::macro_btn_down, false,
     [](CMainWnd& w) {
       w.OnMacroActionDownClicked();
       w.SetDeviceSwitchingEnabled(0, 0);
     }},
    {skin::MacroControl_xml::macro_btn_uptop, false,
     [](CMainWnd& w) {
       w.OnMacroActionTopClicked();
       w.SetDeviceSwitchingEnabled(0, 0);
     }},
    {skin::MacroControl_xml::macro_btn_downbottom, false,
     [](CMainWnd& w) {
       w.OnMacroActionBottomClicked();
       w.SetDeviceSwitchingEnabled(0, 0);
     }},
    {skin::MacroControl_xml::macro_btn_delete, false,
     [](CMainWnd& w) {
       w.OnMacroActionDeleteClicked();
       w.SetDeviceSwitchingEnabled(0, 0);
     }},
    {skin::MacroControl_xml::macro_btn_deleteall, false,
     [](CMainWnd& w) {
       w.OnMacroActionDeleteAllClicked();
       w.SetDeviceSwitchingEnabled(0, 0);
     }},
    {skin::ShootControl_xml::shootdate_save_btn, false,
     [](CMainWnd& w) { w.OnShootSaveClicked(); }},
    {skin::ShootControl_xml::shootdate_reset_btn, false,
     [](CMainWnd& w) { w.OnShootResetClicked(); }},
    {skin::ShootControl_xml::shootdate_import_btn, false,
     [](CMainWnd& w) { w.OnShootImportClicked(); }},
    {skin::ShootControl_xml::shootdate_export_btn, false,
     [](CMainWnd& w) { w.OnShootExportClicked(); }},
    {skin::ShootControl_xml::bullet_selected_prev, false,
     [](CMainWnd& w) { w.OnShootBulletStep(0); }},
    {skin::ShootControl_xml::bullet_selected_next, false,
     [](CMainWnd& w) { w.OnShootBulletStep(1); }},
    {skin::LightControl_xml::custom_bright_color_btn, false,
     [](CMainWnd& w) { w.OnCustomLightFillClicked(1); }},
    {skin::LightControl_xml::custom_off_color_btn, false,
     [](CMainWnd& w) { w.OnCustomLightFillClicked(0); }},
    {skin::LightControl_xml::deng_same_mode, false,
     [](CMainWnd& w) { w.OnSameLightModeClicked(); }},
    {skin::Voice6533Control_xml::hs_EQ_btn_save, false,
     [](CMainWnd& w) { w.OnCustomEqSaveClicked(); }},
    {skin::Voice6533Control_xml::hs_EQ_btn_delete, false,
     [](CMainWnd& w) { w.OnCustomEqDeleteClicked(); }},
    {skin::DeviceProfile_xml::profile_fun_spread_btn, true,
     [](CMainWnd& w) { w.OnProfileMenuToggleClicked(); }},
    {skin::MacroControl_xml::macro_inset_moveleftkey_btn, true,
     [](CMainWnd& w) {
       w.InsertMacroMoveX(1);
       w.SaveCurrentMacro();
     }},
    {skin::MacroControl_xml::macro_inset_moverightkey_btn, true,
     [](CMainWnd& w) {
       w.InsertMacroMoveX(0);
       w.SaveCurrentMacro();
     }},
    {skin::MacroControl_xml::macro_inset_moveupkey_btn, true,
     [](CMainWnd& w) {
       w.InsertMacroMoveY(1);
       w.SaveCurrentMacro();
     }},
    {skin::MacroControl_xml::macro_inset_movedownkey_btn, true,
     [](CMainWnd& w) {
       w.InsertMacroMoveY(0);
       w.SaveCurrentMacro();
     }},
    {skin::main_xml::device_select_prev, false, [](CMainWnd& w) { w.SelectPreviousDevice(); }},
    {skin::main_xml::device_select_next, false, [](CMainWnd& w) { w.SelectNextDevice(); }},
    {skin::LightControl_xml::Close_bkColor_btn, false,
     [](CMainWnd& w) { w.ClearAudioBackgroundColor(); }},
    {skin::LightControl_xml::music_setting_btn, false, [](CMainWnd& w) { w.ShowMusicWnd(); }},
};

bool NameIs(const CDuiString& name, const char* wanted, bool exactCase = false) {
  return exactCase ? name == wanted : name.CompareNoCase(wanted) == 0;
}

}  // namespace

void CMainWnd::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType.CompareNoCase(DUI_MSGTYPE_TIMER) != 0) {
    DebugOutput(msg.sType.view());
    DebugOutput(name.view());
  }
  const CDuiString& type = msg.sType;
  if (type == DUI_MSGTYPE_WINDOWINIT)
    OnWindowInit();
  else if (type == DUI_MSGTYPE_WINDOWSIZE)
    OnWindowSizeNotify(msg.pSender);
  else if (type == DUI_MSGTYPE_COLORCHANGED)
    OnColorChangedNotify(msg);
  else if (type == DUI_MSGTYPE_CLICK)
    OnClickNotify(msg);
  else if (type == DUI_MSGTYPE_SELECTCHANGED) {
    if (NameIs(name, skin::DeviceOption_xml::device_select)) OnDeviceOptionSelected();
    OnSelectChangedNotify(msg);
  }
  else if (type == DUI_MSGTYPE_VALUECHANGED)
    OnValueChangedNotify(msg);
  else if (type == DUI_MSGTYPE_MOVEVALUECHANGED)
    OnMoveValueChangedNotify(msg);
  else if (type == DUI_MSGTYPE_ITEMSELECT)
    OnItemSelectNotify(msg);
  else if (type == "click_wpremove" || type == "click_wpedit")
    return;  // ends here: the engine's handling does not see it
  else if (type == DUI_MSGTYPE_KILLFOCUS)
    OnKillFocusNotify(msg);
  else if (type == "click_select_end")
    OnSelectEndNotify(msg);
  WindowImplBase::Notify(msg);
}

void CMainWnd::OnClickNotify(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  if (!sender) return;
  const CDuiString name = sender->GetName();
  if (NameIs(name, skin::main_xml::closebtn)) {
    CloseChildWindows();
    HideToTray(true);
    return;
  }
  if (NameIs(name, skin::main_xml::title_logo)) {
    ShowWindowMenu(sender);
    return;
  }
  if (NameIs(name, skin::main_xml::nodevice_ok_btn)) {
    HideToTray(false);
    return;
  }
  if (NameIs(name, skin::main_xml::control_light_status)) {
    const int flag = m_nControlLight ? 0 : 1;
    BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, UWM_LIGHT_CONTROL_STATE_MSG, 1,
                            flag);
    SetControlLightFlag(flag);
    SetControlLightOnAllDevices();
    return;
  }
  if (sender == m_pMinBtn || sender == m_pMaxBtn || sender == m_pRestoreBtn) {
    SendMessage(WM_SYSCOMMAND,
                sender == m_pMinBtn   ? SC_MINIMIZE
                : sender == m_pMaxBtn ? SC_MAXIMIZE
                                      : SC_RESTORE,
                0);
    return;
  }
  if (sender == m_pSkinBtn) OpenSkinPicker(sender);
  if (sender == m_pSetBtn) OpenSettingsWindow(0);

  CDuiString prefix;
  int n = 0;
  if (SplitIndexedName(name, prefix, n)) {
    for (const IndexedClick& row : kIndexedClicks) {
      if (prefix.CompareNoCase(row.prefix) != 0) continue;
      if (row.action)
        row.action(*this, n);
      else
        OpenSystemSettingsAsync(n);
      break;
    }
  }
  for (const PlainClick& row : kPlainClicks) {
    if (!NameIs(name, row.name, row.exactCase)) continue;
    row.action(*this);
    break;
  }
}
