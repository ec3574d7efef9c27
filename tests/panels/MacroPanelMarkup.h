#pragma once

// The macro panel's layout as the main window holds it, for building the
// panel without a window: the program's MacroControl.xml with the main
// window's macro label styles put in, and the builder callback that makes
// its panel and custom controls.
#include <fstream>
#include <sstream>
#include <string>

#include "controls/RegisterControls.h"
#include "dui/core/CDialogBuilder.h"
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

}  // namespace macropanel
