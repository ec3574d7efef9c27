#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dui/core/CContainerUI.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"

namespace duitest {

// The fixture folder, which tests make the skin's resource path.
inline std::string FixtureFolder() {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/dui/fixtures/";
}

struct Notification {
  std::string type;
  std::string sender;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  friend bool operator==(const Notification&, const Notification&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notification& n) {
  return out << n.type << "(" << n.sender << ")";
}

// Records every notification; an optional hook runs after recording.
class NotifyRecorder : public DuiLib::INotifyUI {
 public:
  void Notify(DuiLib::TNotifyUI& msg) override {
    got.push_back(
        {msg.sType.str(), msg.pSender ? msg.pSender->GetName().str() : "", msg.wParam, msg.lParam});
    if (hook) hook(msg);
  }
  // The notifications of these types, in order.
  std::vector<Notification> Of(std::initializer_list<std::string> types) const {
    std::vector<Notification> out;
    for (const auto& n : got)
      for (const auto& t : types)
        if (n.type == t) out.push_back(n);
    return out;
  }
  std::vector<Notification> got;
  std::function<void(DuiLib::TNotifyUI&)> hook;
};

// A window-less tree built from a fixture layout, laid out at 800 x 600.
class BuiltTree {
 public:
  explicit BuiltTree(const std::string& layout,
                     DuiLib::IDialogBuilderCallback* callback = nullptr) {
    DuiLib::CPaintManagerUI::SetResourcePath(FixtureFolder().c_str());
    DuiLib::CDialogBuilder builder;
    root = builder.Create(DuiLib::CDuiString(layout), nullptr, callback, &manager);
    if (root) manager.AttachDialog(root);
    manager.AddNotifier(&recorder);
    manager.SetClientSize({800, 600});
    recorder.got.clear();
  }
  template <typename T = DuiLib::CControlUI>
  T* Find(const char* name) {
    return dynamic_cast<T*>(manager.FindControl(name));
  }
  void Click(const char* name) { manager.InjectClick(manager.FindControl(name)); }

  DuiLib::CPaintManagerUI manager;
  DuiLib::CControlUI* root = nullptr;
  NotifyRecorder recorder;
};

inline DuiLib::POINT Center(DuiLib::CControlUI* control) {
  const DuiLib::RECT rc = control->GetPos();
  return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace duitest
