#include "dui/window/CNotifyPump.h"

#include "dui/core/CControlUI.h"

namespace DuiLib {

bool CNotifyPump::AddVirtualWnd(const CDuiString& name, CNotifyPump* pump) {
  if (!pump || name.IsEmpty()) return false;
  return m_virtualWnds.emplace(name, pump).second;
}

bool CNotifyPump::RemoveVirtualWnd(const CDuiString& name) { return m_virtualWnds.erase(name) > 0; }

void CNotifyPump::NotifyPump(TNotifyUI& msg) {
  if (!msg.sVirtualWnd.IsEmpty()) {
    const auto it = m_virtualWnds.find(msg.sVirtualWnd);
    if (it != m_virtualWnds.end() && it->second->LoopDispatch(msg)) return;
  }
  LoopDispatch(msg);
}

bool CNotifyPump::LoopDispatch(TNotifyUI& msg) {
  const CDuiString sender = msg.pSender ? msg.pSender->GetName() : CDuiString();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& entry = m_entries[i];
    if (entry.type == msg.sType && (entry.name.IsEmpty() || entry.name == sender)) {
      Handler handler = entry.handler;  // the handler may change the map
      handler(msg);
      return true;
    }
  }
  return false;
}

void CNotifyPump::AddNotifyHandler(const CDuiString& type, Handler handler) {
  m_entries.push_back({type, CDuiString(), std::move(handler)});
}

void CNotifyPump::AddNotifyHandler(const CDuiString& type, const CDuiString& name,
                                   Handler handler) {
  m_entries.push_back({type, name, std::move(handler)});
}

}  // namespace DuiLib
