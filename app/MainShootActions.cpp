// CMainWnd's recoil page actions: the mouse page's recoil editor edits the
// gun files, and the download button sends all four to the mouse. Each acts
// only when the selected device is the mouse; what could not be done (a gun
// file unreadable or too large for the mouse, an export) is told in a box.
#include <optional>
#include <string>

#include "app/CMainWnd.h"
#include "app/DevicePageOf.h"
#include "app/FileDialogRequests.h"
#include "device/keys/KeyTransfers.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CShootControlUI.h"
#include "platform/desktop/FileDialog.h"
#include "platform/trace/DebugOutput.h"
#include "storage/ShellServices.h"

namespace {

CShootControlUI* ShootPanelOf(CQuillmarUSBDevice* page) {
  CQuillmarMouseDevice* mouse = MouseOf(page);
  return mouse ? dynamic_cast<CShootControlUI*>(mouse->GetShootPanel()) : nullptr;
}

}  // namespace

void CMainWnd::OnShootGunSelected(int n) {
  CShootControlUI* panel = ShootPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->SelectGun(n);
  panel->LoadCurrentBullet();
}

void CMainWnd::OnShootBulletSelected(int n) {
  if (CShootControlUI* panel = ShootPanelOf(GetSelectedDevice())) panel->SelectBullet(n);
}

void CMainWnd::OnShootBulletStep(int next) {
  CShootControlUI* panel = ShootPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  if (next != 0) {
    panel->SelectNextBullet();
  } else {
    panel->SelectPreviousBullet();
  }
}

void CMainWnd::OnShootBulletEdited() {
  if (CShootControlUI* panel = ShootPanelOf(GetSelectedDevice())) panel->SaveCurrentBullet();
}

// A direction is saved with the bullet at once, so the mouse gets what the boxes show.
void CMainWnd::OnShootXDirectionChanged() {
  if (CShootControlUI* panel = ShootPanelOf(GetSelectedDevice())) {
    panel->UpdateXDirectionText();
    panel->SaveCurrentBullet();
  }
}

void CMainWnd::OnShootYDirectionChanged() {
  if (CShootControlUI* panel = ShootPanelOf(GetSelectedDevice())) {
    panel->UpdateYDirectionText();
    panel->SaveCurrentBullet();
  }
}

void CMainWnd::OnShootResetClicked() {
  if (CShootControlUI* panel = ShootPanelOf(GetSelectedDevice())) panel->ResetCurrentGun();
}

void CMainWnd::OnShootImportClicked() {
  CShootControlUI* panel = ShootPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  const std::optional<std::string> chosen =
      platform::ShowOpenFileDialog(OpenFileRequestOf(kShootImportDialog, GetHWND()));
  if (chosen && !chosen->empty()) panel->ImportGunFile(DuiLib::CDuiString(*chosen));
}

void CMainWnd::OnShootExportClicked() {
  CShootControlUI* panel = ShootPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  const std::optional<std::string> chosen =
      platform::ShowSaveFileDialog(SaveFileRequestOf(kShootExportDialog, GetHWND()));
  if (chosen && !chosen->empty() && !panel->ExportGunFile(DuiLib::CDuiString(*chosen)))
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_shoot_export_failed", m_nDPI, true, 0);
}

void CMainWnd::OnShootSaveClicked() {
  CQuillmarMouseDevice* mouse = MouseOf(GetSelectedDevice());
  if (mouse == nullptr) return;
  const int result = mouse->WriteShootData();
  if (result != 1) DebugOutput("recoil download: result " + std::to_string(result) + "\n");
  if (result == kShootFileUnreadable)
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_shoot_unreadable", m_nDPI, true, 0);
  if (result == kShootImageTooLarge)
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_shoot_too_large", m_nDPI, true, 0);
}
