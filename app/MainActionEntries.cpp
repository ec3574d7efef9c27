// CMainWnd's designed entry points of the page actions: each a call into
// the action group that holds its state.
#include "app/CMainWnd.h"
#include "app/DevicePageOf.h"
#include "panels/CMacroControlUI.h"

void CMainWnd::DeviceScanThreadProc(ThreadParam* param) {
  m_devices.Discovery().Run(*param->stopEvent, param->owner->GetHWND());
}
LRESULT CMainWnd::OnDeviceArrived(WPARAM index, LPARAM l) {
  return m_devices.OnDeviceArrived(index, l);
}
LRESULT CMainWnd::OnDeviceRemoved(WPARAM index, LPARAM l) {
  return m_devices.OnDeviceRemoved(index, l);
}
void CMainWnd::OnLinkSwitched(WPARAM position, LPARAM state) {
  m_devices.OnLinkSwitched(position, state);
}
void CMainWnd::OnDeviceOptionSelected() { m_devices.OnDeviceOptionSelected(); }
void CMainWnd::SelectPreviousDevice() { m_devices.SelectPreviousDevice(); }
void CMainWnd::SelectNextDevice() { m_devices.SelectNextDevice(); }
CQuillmarUSBDevice* CMainWnd::GetSelectedDevice() { return m_devices.GetSelectedDevice(); }
bool CMainWnd::FindVisibleDeviceOptions() { return m_devices.FindVisibleDeviceOptions(); }
std::vector<DeviceVersionSource> CMainWnd::GetDeviceVersionSources() {
  return m_devices.GetDeviceVersionSources();
}
void CMainWnd::SetControlLightOnAllDevices() {
  // While suspended the pages get 0; the flag itself stays for the resume.
  m_devices.SetControlLightOnLightPages(m_bGateOpen ? m_nControlLight.load() : 0);
}
void CMainWnd::SetPointerOverWindowOnAllDevices() {
  m_devices.SetPointerOverWindowOnLightPages(m_nPointer.load());
}
void CMainWnd::SetStatusPollPausedOnAllDevices(int paused) {
  m_devices.SetStatusPollPausedOnAllPages(paused);
}

void CMainWnd::LightSyncThreadProc(ThreadParam* param) {
  m_gameAndSync.LightSync().Run(*param->stopEvent);
}

void CMainWnd::OnGameEvent(UINT, WPARAM wParam, LPARAM lParam) {
  m_gameAndSync.OnGameEvent(wParam, lParam);
}

void CMainWnd::SetSynchroModeOnAllDevices(bool show) {
  m_gameAndSync.SetSynchroModeOnAllDevices(show);
}

void CMainWnd::ApplyLanguage(int n) { m_language.Apply(n); }

void CMainWnd::LoadAudioStyles() { m_music.LoadAudioStyles(); }
void CMainWnd::StartMusicCapture() { m_music.StartMusicCapture(); }
void CMainWnd::OnAudioSpectrum() { m_music.OnAudioSpectrum(); }
void CMainWnd::OnHostColorData() { m_music.OnHostColorData(); }
void CMainWnd::OnAudioLightChanged() { m_music.OnAudioLightChanged(); }
void CMainWnd::OnAudioColorTargetChanged() { m_music.OnAudioColorTargetChanged(); }
void CMainWnd::OnAudioPaletteColorChanged() { m_music.OnAudioPaletteColorChanged(); }
void CMainWnd::OnAudioColorEdited(int channel) { m_music.OnAudioColorEdited(channel); }
void CMainWnd::OnAudioColorOptionClicked(int n) { m_music.OnAudioColorOptionClicked(n); }
void CMainWnd::ClearAudioBackgroundColor() { m_music.ClearAudioBackgroundColor(); }

void CMainWnd::OnShootGunSelected(int n) { m_recoilHeadset.OnShootGunSelected(n); }
void CMainWnd::OnShootBulletSelected(int n) { m_recoilHeadset.OnShootBulletSelected(n); }
void CMainWnd::OnShootXDirectionChanged() { m_recoilHeadset.OnShootXDirectionChanged(); }
void CMainWnd::OnShootYDirectionChanged() { m_recoilHeadset.OnShootYDirectionChanged(); }
void CMainWnd::OnShootBulletEdited() { m_recoilHeadset.OnShootBulletEdited(); }
void CMainWnd::OnCustomEqSelected() { m_recoilHeadset.OnCustomEqSelected(); }
void CMainWnd::OnMagicVoiceSelected(int n) { m_recoilHeadset.OnMagicVoiceSelected(n); }
void CMainWnd::OnEqPresetSelected(int n) { m_recoilHeadset.OnEqPresetSelected(n); }
void CMainWnd::OnMagicEnableChanged() { m_recoilHeadset.OnMagicEnableChanged(); }
void CMainWnd::OnMicInChecked() { m_recoilHeadset.OnMicInChecked(); }
void CMainWnd::OnMicMoniterChecked() { m_recoilHeadset.OnMicMoniterChecked(); }
void CMainWnd::OnEqBandChanged(int n) { m_recoilHeadset.OnEqBandChanged(n); }
void CMainWnd::OnMicInLevelChanged() { m_recoilHeadset.OnMicInLevelChanged(); }
void CMainWnd::OnMicMoniterLevelChanged() { m_recoilHeadset.OnMicMoniterLevelChanged(); }
void CMainWnd::OnShootSaveClicked() { m_recoilHeadset.OnShootSaveClicked(); }
void CMainWnd::OnShootResetClicked() { m_recoilHeadset.OnShootResetClicked(); }
void CMainWnd::OnShootImportClicked() { m_recoilHeadset.OnShootImportClicked(); }
void CMainWnd::OnShootExportClicked() { m_recoilHeadset.OnShootExportClicked(); }
void CMainWnd::OnShootBulletStep(int next) { m_recoilHeadset.OnShootBulletStep(next); }
void CMainWnd::OnCustomEqSaveClicked() { m_recoilHeadset.OnCustomEqSaveClicked(); }
void CMainWnd::OnCustomEqDeleteClicked() { m_recoilHeadset.OnCustomEqDeleteClicked(); }

bool CMainWnd::IsDeviceSwitchingEnabled() { return m_keyPage.IsDeviceSwitchingEnabled(); }
void CMainWnd::SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) {
  m_keyPage.SetDeviceSwitchingEnabled(includeDeviceBar, enabled);
}
void CMainWnd::OnKeyButtonClick(int n) { m_keyPage.OnKeyButtonClick(n); }
void CMainWnd::OnKeyFunctionSelected() { m_keyPage.OnKeyFunctionSelected(); }
void CMainWnd::OnMacroRepeatModeSelected() { m_keyPage.OnMacroRepeatModeSelected(); }
void CMainWnd::OnKeyModifierChecked(int n) { m_keyPage.OnKeyModifierChecked(n); }
void CMainWnd::ApplyKeySetting() { m_keyPage.ApplyKeySetting(); }
void CMainWnd::OnKeyDefaultClicked() { m_keyPage.OnKeyDefaultClicked(); }
void CMainWnd::OnKeyCancelClicked() { m_keyPage.OnKeyCancelClicked(); }
void CMainWnd::SaveKeySettingsToDevice() { m_keyPage.SaveKeySettingsToDevice(); }
void CMainWnd::ShowAllKeyAssignments() {
  for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD}) {
    for (CQuillmarUSBDevice* page : KindPages(kind)) {
      if (CQuillmarMouseDevice* mouse = MouseOf(page)) mouse->ShowKeyAssignments();
      if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(page)) keyboard->ShowKeyAssignments();
      if (CKeySetControlUI* panel = KeyPanelOf(page)) panel->ReloadKeyText();
    }
  }
}
void CMainWnd::OnHookSingleKey(WPARAM wParam, LPARAM lParam) {
  m_keyPage.OnHookSingleKey(wParam, lParam);
}

void CMainWnd::OnMacroSelected() { m_macros.OnMacroSelected(); }
void CMainWnd::SaveCurrentMacro() { m_macros.SaveCurrentMacro(); }
void CMainWnd::OnMacroCancelClicked() { m_macros.OnMacroCancelClicked(); }
void CMainWnd::OnMacroActionUpClicked() { m_macros.OnMacroActionUpClicked(); }
void CMainWnd::OnMacroActionDownClicked() { m_macros.OnMacroActionDownClicked(); }
void CMainWnd::OnMacroActionTopClicked() { m_macros.OnMacroActionTopClicked(); }
void CMainWnd::OnMacroActionBottomClicked() { m_macros.OnMacroActionBottomClicked(); }
void CMainWnd::OnMacroActionDeleteClicked() { m_macros.OnMacroActionDeleteClicked(); }
void CMainWnd::OnMacroActionDeleteAllClicked() { m_macros.OnMacroActionDeleteAllClicked(); }
void CMainWnd::OnHookKbMacro(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordKey(&CMacroControlUI::RecordKeyEvent, wParam, lParam);
}
void CMainWnd::OnHookKbMacroPrevious(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordKey(&CMacroControlUI::RecordKeyEventBefore, wParam, lParam);
}
void CMainWnd::OnHookKbMacroLater(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordKey(&CMacroControlUI::RecordKeyEventAfter, wParam, lParam);
}
void CMainWnd::OnHookKbMacroSingle(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordKey(&CMacroControlUI::RecordKeyEventReplace, wParam, lParam);
}
void CMainWnd::OnHookMsMacro(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordMouse(&CMacroControlUI::RecordMouseEvent, wParam, lParam);
}
void CMainWnd::OnHookMsMacroPrevious(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordMouse(&CMacroControlUI::RecordMouseEventBefore, wParam, lParam);
}
void CMainWnd::OnHookMsMacroLater(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordMouse(&CMacroControlUI::RecordMouseEventAfter, wParam, lParam);
}
void CMainWnd::OnHookMsMacroSingle(WPARAM wParam, LPARAM lParam) {
  m_macros.RecordMouse(&CMacroControlUI::RecordMouseEventReplace, wParam, lParam);
}
bool CMainWnd::IsFixedDelayChecked() { return m_macros.IsFixedDelayChecked(); }
void CMainWnd::OnMacroStartRecordClicked() { m_macros.OnMacroStartRecordClicked(); }
void CMainWnd::StartMacroRecording(int timeMode, int hookMode) {
  m_macros.StartMacroRecording(timeMode, hookMode);
}
void CMainWnd::OnMacroStopRecordClicked() { m_macros.OnMacroStopRecordClicked(); }
void CMainWnd::InsertMacroLeftDown() { m_macros.InsertMacroLeftDown(); }
void CMainWnd::InsertMacroLeftUp() { m_macros.InsertMacroLeftUp(); }
void CMainWnd::InsertMacroRightDown() { m_macros.InsertMacroRightDown(); }
void CMainWnd::InsertMacroRightUp() { m_macros.InsertMacroRightUp(); }
void CMainWnd::InsertMacroMiddleDown() { m_macros.InsertMacroMiddleDown(); }
void CMainWnd::InsertMacroMiddleUp() { m_macros.InsertMacroMiddleUp(); }
void CMainWnd::InsertMacroForwardDown() { m_macros.InsertMacroForwardDown(); }
void CMainWnd::InsertMacroForwardUp() { m_macros.InsertMacroForwardUp(); }
void CMainWnd::InsertMacroBackDown() { m_macros.InsertMacroBackDown(); }
void CMainWnd::InsertMacroBackUp() { m_macros.InsertMacroBackUp(); }
void CMainWnd::InsertMacroMoveX(int left) { m_macros.InsertMacroMoveX(left); }
void CMainWnd::InsertMacroMoveY(int up) { m_macros.InsertMacroMoveY(up); }
void CMainWnd::OnMacroAddClicked() { m_macros.OnMacroAddClicked(); }
void CMainWnd::OnMacroRenameClicked() { m_macros.OnMacroRenameClicked(); }
void CMainWnd::OnMacroDeleteClicked() { m_macros.OnMacroDeleteClicked(); }
void CMainWnd::OnMacroImportClicked() { m_macros.OnMacroImportClicked(); }
void CMainWnd::OnMacroExportClicked() { m_macros.OnMacroExportClicked(); }

void CMainWnd::OnLightModeSelected() { m_lightPage.OnLightModeSelected(); }
void CMainWnd::OnCustomLightModeSelected() { m_lightPage.OnCustomLightModeSelected(); }
void CMainWnd::OnZzccLightModeSelected() { m_lightPage.OnZzccLightModeSelected(); }
void CMainWnd::OnLightBrightnessChanged() { m_lightPage.OnLightBrightnessChanged(); }
void CMainWnd::OnLightSpeedChanged() { m_lightPage.OnLightSpeedChanged(); }
void CMainWnd::OnLightColorfulChanged() { m_lightPage.OnLightColorfulChanged(); }
void CMainWnd::OnLightDirectionChanged(int direction) {
  m_lightPage.OnLightDirectionChanged(direction);
}
void CMainWnd::OnLightPaletteColorChanged() { m_lightPage.OnLightPaletteColorChanged(); }
void CMainWnd::OnLightRedEdited() { m_lightPage.OnLightRedEdited(); }
void CMainWnd::OnLightGreenEdited() { m_lightPage.OnLightGreenEdited(); }
void CMainWnd::OnLightBlueEdited() { m_lightPage.OnLightBlueEdited(); }
void CMainWnd::OnMouseSettingOptionSelected(int n) { m_lightPage.OnMouseSettingOptionSelected(n); }
void CMainWnd::OnKeyboardKeyLightSelectEnd(DuiLib::TNotifyUI&) {}
void CMainWnd::OnMouseKeyLightSelectEnd(DuiLib::TNotifyUI&) { m_lightPage.OnMouseKeyLightSelectEnd(); }
void CMainWnd::OnColorPresetClicked(int n) { m_lightPage.OnColorPresetClicked(n); }
void CMainWnd::OnCustomLightFillClicked(int on) { m_lightPage.OnCustomLightFillClicked(on); }
void CMainWnd::OnSameLightModeClicked() { m_lightPage.OnSameLightModeClicked(); }

void CMainWnd::OnAddProfile() { m_profiles.OnAddProfile(); }
void CMainWnd::OnCopyProfile() { m_profiles.OnCopyProfile(); }
void CMainWnd::OnDeleteProfile() { m_profiles.OnDeleteProfile(); }
void CMainWnd::OnImportProfile() { m_profiles.OnImportProfile(); }
void CMainWnd::OnExportProfile() { m_profiles.OnExportProfile(); }
void CMainWnd::OnRenameProfile() { m_profiles.OnRenameProfile(); }
void CMainWnd::OnRestoreDefaults() { m_profiles.OnRestoreDefaults(); }
void CMainWnd::OnResetProfile() { m_profiles.OnResetProfile(); }
void CMainWnd::OnProfileMenuToggleClicked() { m_profiles.OnProfileMenuToggleClicked(); }
void CMainWnd::ApplySelectedProfile() { m_profiles.ApplySelectedProfile(); }
void CMainWnd::RebuildProfileNames(int oldIndex, int newIndex) {
  m_profiles.RebuildProfileNames(oldIndex, newIndex);
}
