#pragma once

// The macro panel built from the program's MacroControl.xml (with the main
// window's label styles) over a data folder, without a window; message boxes
// are recorded and answered with confirm.
#include <fstream>
#include <string>
#include <vector>

#include "dui/control/CEditUI.h"
#include "dui/control/CListUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "panels/CMacroControlUI.h"
#include "storage/JsonAccess.h"
#include "storage/JsonReader.h"
#include "storage/ShellServices.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/panels/HeadlessMacroPanel.h"

namespace macrotest {

class MacroPanel : public macropanel::HeadlessPanel, public DuiLib::INotifyUI {
 public:
  // An empty folder leaves the panel without data.
  explicit MacroPanel(const std::string& folder, int height = 600)
      : HeadlessPanel(controlstest::SkinFolder(), 800, height) {
    manager.AddNotifier(this);
    SetMessageBoxHook([this](HWND, const DuiLib::CDuiString*, const DuiLib::CDuiString& text, int,
                             bool, int) {
      messages.push_back(text.str());
      return 1u;
    });
    if (!folder.empty()) Load(folder);
  }
  ~MacroPanel() override { SetMessageBoxHook({}); }

  void Notify(DuiLib::TNotifyUI& msg) override {
    if (msg.sType == "itemselect" && msg.pSender->GetName() == "macro_name_list")
      panel->SelectMacro();
  }

  template <typename T = DuiLib::CControlUI>
  T* Find(const char* name) {
    return dynamic_cast<T*>(manager.FindControl(name));
  }
  void SelectMacro(int row) { Names()->SelectItem(row, false); }
  DuiLib::CListContainerElementUI* Row(int i) {
    return dynamic_cast<DuiLib::CListContainerElementUI*>(Actions()->GetItemAt(i));
  }
  DuiLib::CLabelUI* Label(int row, int child) {
    return dynamic_cast<DuiLib::CLabelUI*>(Row(row)->GetItemAt(child));
  }
  static std::string IdOf(DuiLib::CLabelUI* label) {
    const bool resource = label->IsResourceText();
    label->SetResourceText(false);
    std::string id = label->GetText().str();
    label->SetResourceText(resource);
    return id;
  }
  Json::Value Action(int i) {
    return ParseJsonText(Row(i)->GetUserData().view()).value_or(Json::Value());
  }
  // The delay edits, top to bottom.
  std::vector<std::string> Delays() {
    std::vector<std::string> delays;
    for (int i = 0; i < Actions()->GetCount(); ++i)
      delays.push_back(dynamic_cast<DuiLib::CEditUI*>(Row(i)->GetItemAt(2))->GetText().str());
    return delays;
  }
  // "<key label id> <Action> <Button>" per row.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < Actions()->GetCount(); ++i) {
      const Json::Value action = Action(i);
      rows.push_back(IdOf(Label(i, 0)) + " " + JsonString(action, "Action") + " " +
                     std::to_string(JsonInt(action, "Button")));
    }
    return rows;
  }

  std::vector<std::string> messages;
};

// A macro file of n actions "A down" with delay 5, and its index.
inline void WriteMacro(const std::string& folder, int actions) {
  std::string events;
  for (int i = 0; i < actions; ++i)
    events += std::string(i ? "," : "") +
              "{\"Action\": \"down\", \"Type\": 10, \"Button\": 4, \"Delay\": \"5\"}";
  std::ofstream(folder + "macro.config")
      << "{\"MacroInfo\": [{\"MacroName\": \"m\", \"Guid\": \"g\"}]}";
  std::ofstream(folder + "g.mac") << "{\"Events\": [" + events + "]}";
}

}  // namespace macrotest
