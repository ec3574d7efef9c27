#pragma once

#include <functional>
#include <map>
#include <vector>

#include "dui/core/UIDefs.h"

namespace DuiLib {

// Routes notifications through a map of (type, optional sender name) to
// handlers; notifications from a control under a "virtualwnd" go to the pump
// registered under that name first.
class CNotifyPump {
 public:
  using Handler = std::function<void(TNotifyUI&)>;
  virtual ~CNotifyPump() = default;

  bool AddVirtualWnd(const CDuiString& name, CNotifyPump* pump);
  bool RemoveVirtualWnd(const CDuiString& name);
  void NotifyPump(TNotifyUI& msg);
  // Runs the first matching handler of this pump's map; false when none matched.
  bool LoopDispatch(TNotifyUI& msg);

  // The map: types compare exactly, names exactly; an empty name matches all.
  void AddNotifyHandler(const CDuiString& type, Handler handler);
  void AddNotifyHandler(const CDuiString& type, const CDuiString& name, Handler handler);

 private:
  struct Entry {
    CDuiString type;
    CDuiString name;
    Handler handler;
  };
  std::vector<Entry> m_entries;
  std::map<CDuiString, CNotifyPump*> m_virtualWnds;
};

}  // namespace DuiLib
