// CMainWnd's macro page actions that edit the selected macro: selecting it,
// the action list's moves and deletes, saving and reverting. Each works on the
// macro panel of the selected keyboard's or mouse's page.
#include "app/CMainWnd.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CMacroControlUI.h"
#include "skin/SkinContract.h"

namespace {

// The keyboard page's or mouse page's macro panel; null for other kinds.
CMacroControlUI* MacroPanelOf(CQuillmarUSBDevice* page) {
  if (page == nullptr) return nullptr;
  const int kind = page->GetDeviceType();
  if (kind != DEVTYPE_KEYBOARD && kind != DEVTYPE_MOUSE) return nullptr;
  return dynamic_cast<CMacroControlUI*>(
      page->FindSubControl(skin::MacroControl_xml::MacroControlItem));
}

}  // namespace

void CMainWnd::OnMacroSelected() {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->SelectMacro();
}

void CMainWnd::SaveCurrentMacro() {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->SaveMacro();
}

void CMainWnd::OnMacroCancelClicked() {
  if (CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice())) panel->ReloadMacro();
}

void CMainWnd::OnMacroActionUpClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionUp();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionDownClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionDown();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionTopClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionToTop();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionBottomClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->MoveActionToBottom();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionDeleteClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->DeleteAction();
  SaveCurrentMacro();
}

void CMainWnd::OnMacroActionDeleteAllClicked() {
  CMacroControlUI* panel = MacroPanelOf(GetSelectedDevice());
  if (panel == nullptr) return;
  panel->DeleteAllActions();
  SaveCurrentMacro();
}
