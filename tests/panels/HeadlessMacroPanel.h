#pragma once

// The macro panel as the main window holds it, built without a window: the
// program's MacroControl.xml with the main window's macro label styles put
// in, made by the builder callback of the panel and custom controls.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "controls/RegisterControls.h"
#include "dui/control/CListUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/RegisterPanels.h"

namespace macropanel {

inline std::string ReadSkinText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// skinFolder ends in '/'.
inline std::string Markup(const std::string& skinFolder) {
  const std::string main = ReadSkinText(skinFolder + "main.xml");
  std::string styles;
  for (size_t at = main.find("<Style name=\"macro_label"); at != std::string::npos;
       at = main.find("<Style name=\"macro_label", at + 1))
    styles += main.substr(at, main.find("/>", at) + 2 - at) + "\n";
  std::string panel = ReadSkinText(skinFolder + "XML/CustomControlXML/MacroControl.xml");
  panel.insert(panel.find("<Window>") + 8, "\n" + styles);
  return panel;
}

class BuilderCallback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    if (DuiLib::CControlUI* control = CreatePanelControl(tag)) return control;
    return DuiLib::CreateCustomControl(tag);
  }
};

// The panel built from the skin at skinFolder and laid out at width x height;
// Load gives it its data folder and reads the macro list from there.
class HeadlessPanel {
 public:
  HeadlessPanel(const std::string& skinFolder, int width, int height) {
    DuiLib::RegisterCustomControls();
    RegisterPanelControls();
    DuiLib::CPaintManagerUI::SetResourcePath(skinFolder.c_str());
    DuiLib::CDialogBuilder builder;
    root = builder.Create(DuiLib::CDuiString(Markup(skinFolder)), nullptr, &callback, &manager);
    if (root == nullptr) std::abort();
    manager.AttachDialog(root);
    manager.SetClientSize({width, height});
    manager.UpdateLayout();
    panel = dynamic_cast<CMacroControlUI*>(manager.FindControl("MacroControlItem"));
    if (panel == nullptr || Names() == nullptr || Actions() == nullptr) std::abort();
  }

  // dataFolder ends in '/'.
  void Load(const std::string& dataFolder) {
    panel->SetDataFolder(dataFolder.c_str());
    panel->LoadMacroList();
  }

  DuiLib::CListUI* Names() {
    return dynamic_cast<DuiLib::CListUI*>(manager.FindControl("macro_name_list"));
  }
  DuiLib::CListUI* Actions() {
    return dynamic_cast<DuiLib::CListUI*>(manager.FindControl("macro_action_list"));
  }

  BuilderCallback callback;
  DuiLib::CPaintManagerUI manager;
  DuiLib::CControlUI* root = nullptr;
  CMacroControlUI* panel = nullptr;
};

}  // namespace macropanel
