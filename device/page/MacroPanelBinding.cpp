#include "device/page/MacroPanelBinding.h"

#include "device/IKeySetControl.h"
#include "device/IMacroPanel.h"
#include "dui/core/CContainerUI.h"
#include "skin/SkinContract.h"

DuiLib::CControlUI* BindMacroPanel(DuiLib::CContainerUI& page, const DuiLib::CDuiString& folder) {
  DuiLib::CControlUI* control = page.FindSubControl(skin::MacroControl_xml::MacroControlItem);
  IMacroPanel* panel = MacroPanelOf(control);
  if (panel == nullptr) return nullptr;
  panel->SetDataFolder(folder);
  panel->LoadMacroList();
  return control;
}

IMacroPanel* MacroPanelOf(DuiLib::CControlUI* panel) {
  return panel ? static_cast<IMacroPanel*>(panel->GetInterface(IMacroPanel::kInterfaceName))
               : nullptr;
}

void GiveMacroNames(DuiLib::CControlUI* macroPanel, DuiLib::CControlUI* keySetPanel) {
  IMacroPanel* macros = MacroPanelOf(macroPanel);
  auto* keys = keySetPanel ? static_cast<IKeySetControl*>(
                                 keySetPanel->GetInterface(IKeySetControl::kInterfaceName))
                           : nullptr;
  if (macros != nullptr && keys != nullptr) keys->SetMacroList(macros->GetMacroNames());
}
