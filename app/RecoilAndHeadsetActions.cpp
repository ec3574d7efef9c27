#include "app/RecoilAndHeadsetActions.h"

#include <optional>
#include <string>

#include "app/DevicePageOf.h"
#include "app/FileDialogRequests.h"
#include "device/headset/BuiltinEqPresets.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/keys/KeyTransfers.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CShootControlUI.h"
#include "platform/desktop/FileDialog.h"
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

CShootControlUI* ShootPanelOf(CQuillmarUSBDevice* page) {
  CQuillmarMouseDevice* mouse = MouseOf(page);
  return mouse ? dynamic_cast<CShootControlUI*>(mouse->GetShootPanel()) : nullptr;
}

}  // namespace

void RecoilAndHeadsetActions::OnShootGunSelected(int n) {
  CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  panel->SelectGun(n);
  panel->LoadCurrentBullet();
}

void RecoilAndHeadsetActions::OnShootBulletSelected(int n) {
  if (CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice())) panel->SelectBullet(n);
}

void RecoilAndHeadsetActions::OnShootBulletStep(int next) {
  CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  if (next != 0) {
    panel->SelectNextBullet();
  } else {
    panel->SelectPreviousBullet();
  }
}

void RecoilAndHeadsetActions::OnShootBulletEdited() {
  if (CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice())) panel->SaveCurrentBullet();
}

// A direction is saved with the bullet at once, so the mouse gets what the boxes show.
void RecoilAndHeadsetActions::OnShootXDirectionChanged() {
  if (CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice())) {
    panel->UpdateXDirectionText();
    panel->SaveCurrentBullet();
  }
}

void RecoilAndHeadsetActions::OnShootYDirectionChanged() {
  if (CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice())) {
    panel->UpdateYDirectionText();
    panel->SaveCurrentBullet();
  }
}

void RecoilAndHeadsetActions::OnShootResetClicked() {
  if (CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice())) panel->ResetCurrentGun();
}

void RecoilAndHeadsetActions::OnShootImportClicked() {
  CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  const std::optional<std::string> chosen =
      platform::ShowOpenFileDialog(OpenFileRequestOf(kShootImportDialog, owner_.OwnerHandle()));
  if (chosen && !chosen->empty()) panel->ImportGunFile(DuiLib::CDuiString(*chosen));
}

void RecoilAndHeadsetActions::OnShootExportClicked() {
  CShootControlUI* panel = ShootPanelOf(owner_.GetSelectedDevice());
  if (panel == nullptr) return;
  const std::optional<std::string> chosen =
      platform::ShowSaveFileDialog(SaveFileRequestOf(kShootExportDialog, owner_.OwnerHandle()));
  if (chosen && !chosen->empty() && !panel->ExportGunFile(DuiLib::CDuiString(*chosen)))
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_shoot_export_failed",
                        owner_.GetDPI(), true, 0);
}

void RecoilAndHeadsetActions::OnShootSaveClicked() {
  CQuillmarMouseDevice* mouse = MouseOf(owner_.GetSelectedDevice());
  if (mouse == nullptr) return;
  const int result = mouse->WriteShootData();
  if (result != 1) DebugOutput("recoil download: result " + std::to_string(result) + "\n");
  if (result == kShootFileUnreadable)
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_shoot_unreadable",
                        owner_.GetDPI(), true, 0);
  if (result == kShootImageTooLarge)
    ShowShellMessageBox(owner_.OwnerHandle(), nullptr, "message_text_shoot_too_large",
                        owner_.GetDPI(), true, 0);
}

void RecoilAndHeadsetActions::OnMagicEnableChanged() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice()))
    headset->EnableMagicVoice();
}

void RecoilAndHeadsetActions::OnMagicVoiceSelected(int n) {
  CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice());
  if (headset == nullptr || !InRange("voice changer", n, 1, kMagicVoiceCount)) return;
  headset->SelectMagicVoice(n);
}

void RecoilAndHeadsetActions::OnMicInChecked() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice()))
    headset->SetMicInMute();
}

void RecoilAndHeadsetActions::OnMicInLevelChanged() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice()))
    headset->SetMicInVolume();
}

void RecoilAndHeadsetActions::OnMicMoniterChecked() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice()))
    headset->SetMicMoniterMute();
}

void RecoilAndHeadsetActions::OnMicMoniterLevelChanged() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice()))
    headset->SetMicMoniterVolume();
}

void RecoilAndHeadsetActions::OnEqBandChanged(int n) {
  CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice());
  if (headset == nullptr || !InRange("equaliser band", n, 0, kEqBandCount - 1)) return;
  headset->SetEqBandGain(n);
}

void RecoilAndHeadsetActions::OnEqPresetSelected(int n) {
  CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice());
  if (headset == nullptr || !InRange("equaliser preset", n, 1, kEqPresetCount)) return;
  headset->ApplyEqPreset(n);
}

void RecoilAndHeadsetActions::OnCustomEqSelected() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice()))
    headset->ApplyCustomEq();
}

void RecoilAndHeadsetActions::OnCustomEqSaveClicked() {
  CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice());
  if (headset == nullptr) return;
  // 0: the name is taken already (compared without letter case).
  if (headset->SaveCustomEq() == 0)
    ShowShellMessageBox(nullptr, nullptr, "message_text_5", owner_.GetDPI(), true, 0);
}

void RecoilAndHeadsetActions::OnCustomEqDeleteClicked() {
  if (CQuillmarHS6533Device* headset = HeadsetOf(owner_.GetSelectedDevice()))
    headset->DeleteCustomEq();
}
