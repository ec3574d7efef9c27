#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/RegisterControls.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"

namespace controlstest {

// The skin folder of the source tree (the combo-edit row's layout lives there).
inline std::string SkinFolder() {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  return std::string(root ? root : ".") + "/skin/";
}

struct Notification {
  std::string type;
  std::string sender;
  friend bool operator==(const Notification&, const Notification&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notification& n) {
  return out << n.type << "(" << n.sender << ")";
}

class Recorder : public DuiLib::INotifyUI {
 public:
  // Focus changes are the engine's; the controls' own notifications are kept.
  void Notify(DuiLib::TNotifyUI& msg) override {
    if (msg.sType == "setfocus" || msg.sType == "killfocus") return;
    got.push_back({msg.sType.str(), msg.pSender ? msg.pSender->GetName().str() : ""});
  }
  std::vector<Notification> got;
};

// Creates the program's own controls by tag, as the main window's callback does.
class CustomCallback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    return DuiLib::CreateCustomControl(tag);
  }
};

// A window-less tree built from layout markup, laid out at 800 x 600.
class Page {
 public:
  explicit Page(const std::string& markup) {
    DuiLib::RegisterCustomControls();
    DuiLib::CPaintManagerUI::SetResourcePath(SkinFolder().c_str());
    DuiLib::CDialogBuilder builder;
    root = builder.Create(DuiLib::CDuiString(markup), nullptr, &callback, &manager);
    if (root) manager.AttachDialog(root);
    manager.AddNotifier(&recorder);
    manager.SetClientSize({800, 600});
    manager.UpdateLayout();
    recorder.got.clear();
  }
  template <typename T = DuiLib::CControlUI>
  T* Find(const char* name) {
    return dynamic_cast<T*>(manager.FindControl(name));
  }
  void Drag(DuiLib::POINT from, DuiLib::POINT to) {
    manager.InjectButtonDown(from);
    manager.InjectMouseMove(to);
    manager.InjectButtonUp(to);
  }

  CustomCallback callback;
  DuiLib::CPaintManagerUI manager;
  DuiLib::CControlUI* root = nullptr;
  Recorder recorder;
};

}  // namespace controlstest
