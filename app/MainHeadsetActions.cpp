// CMainWnd's headset page actions: a change in the equaliser, microphone or
// voice-changer panel passed to the selected headset. Each acts only when the
// selected device is the headset; an index outside the panel's range is
// traced and changes nothing.
#include <string>

#include "app/CMainWnd.h"
#include "device/headset/BuiltinEqPresets.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/tables/DeviceTypes.h"
#include "platform/trace/DebugOutput.h"
#include "storage/ShellServices.h"

namespace {

constexpr int kEqPresetCount = 13;
constexpr int kMagicVoiceCount = 4;

CQuillmarHS6533Device* HeadsetOf(CQuillmarUSBDevice* page) {
  if (page == nullptr || page->GetDeviceType() != DEVTYPE_HEADSET) return nullptr;
  return dynamic_cast<CQuillmarHS6533Device*>(page);
}

bool InRange(const char* action, int n, int first, int last) {
  if (n >= first && n <= last) return true;
  DebugOutput(std::string(action) + ": index " + std::to_string(n) + " outside " +
              std::to_string(first) + ".." + std::to_string(last) + "; nothing done");
  return false;
}

}  // namespace

void CMainWnd::OnMagicEnableChanged() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice())) headset->EnableMagicVoice();
}

void CMainWnd::OnMagicVoiceSelected(int n) {
  CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice());
  if (headset == nullptr || !InRange("voice changer", n, 1, kMagicVoiceCount)) return;
  headset->SelectMagicVoice(n);
}

void CMainWnd::OnMicInChecked() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice())) headset->SetMicInMute();
}

void CMainWnd::OnMicInLevelChanged() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice())) headset->SetMicInVolume();
}

void CMainWnd::OnMicMoniterChecked() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice()))
    headset->SetMicMoniterMute();
}

void CMainWnd::OnMicMoniterLevelChanged() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice()))
    headset->SetMicMoniterVolume();
}

void CMainWnd::OnEqBandChanged(int n) {
  CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice());
  if (headset == nullptr || !InRange("equaliser band", n, 0, kEqBandCount - 1)) return;
  headset->SetEqBandGain(n);
}

void CMainWnd::OnEqPresetSelected(int n) {
  CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice());
  if (headset == nullptr || !InRange("equaliser preset", n, 1, kEqPresetCount)) return;
  headset->ApplyEqPreset(n);
}

void CMainWnd::OnCustomEqSelected() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice())) headset->ApplyCustomEq();
}

void CMainWnd::OnCustomEqSaveClicked() {
  CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice());
  if (headset == nullptr) return;
  // 0: the name is taken already (compared without letter case).
  if (headset->SaveCustomEq() == 0)
    ShowShellMessageBox(nullptr, nullptr, "message_text_5", GetDPI(), true, 0);
}

void CMainWnd::OnCustomEqDeleteClicked() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(GetSelectedDevice())) headset->DeleteCustomEq();
}
