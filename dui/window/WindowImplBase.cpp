#include "dui/window/WindowImplBase.h"

#include "dui/core/CControlUI.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

WindowImplBase::~WindowImplBase() { m_pm.RemoveNotifier(this); }

void WindowImplBase::Notify(TNotifyUI& msg) {
  NotifyPump(msg);
  if (msg.sType == DUI_MSGTYPE_CLICK) OnClick(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (name == "minbtn")
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else if (name == "maxbtn")
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  else if (name == "restorebtn")
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

CControlUI* WindowImplBase::CreateControl(LPCTSTR) { return nullptr; }

LRESULT WindowImplBase::MessageHandler(UINT, WPARAM, LPARAM, bool& bHandled) {
  bHandled = false;
  return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = false;
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = true;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = false;  // the default destroys the window
  return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = false;
  return 0;
}

void WindowImplBase::ShowWindow(bool bShow, bool bTakeFocus) {
  // A hidden window holds no focus: the focused control gets "killfocus".
  if (!bShow) m_pm.OnWindowHidden();
  CWindowWnd::ShowWindow(bShow, bTakeFocus);
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = true;
  m_pm.Init(m_hWnd, GetWindowClassName());
  CDialogBuilder builder;
  CDuiString skin = GetSkinFolder();
  if (!skin.IsEmpty() && skin.view().back() != '/' && skin.view().back() != '\\') skin += "/";
  CControlUI* root = builder.Create(skin + GetSkinFile(), nullptr, this, &m_pm);
  if (!root) {
    DebugOutput("skin: window " + std::string(GetWindowClassName()) + " has no layout\n");
    return -1;
  }
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  m_pm.AddMessageFilter(this);
  const SIZE init = m_pm.GetInitSize();
  if (init.cx > 0 && init.cy > 0) GetHost()->SetClientSize(init);
  m_pm.SetClientSize(GetHost()->GetClientSize());
  InitWindow();
  m_pm.SendNotify(root, DUI_MSGTYPE_WINDOWINIT, 0, 0, true);
  return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  BOOL handled = true;
  switch (uMsg) {
    case WM_CREATE:
      return OnCreate(uMsg, wParam, lParam, handled);
    case WM_CLOSE:
      result = OnClose(uMsg, wParam, lParam, handled);
      break;
    case WM_DESTROY:
      result = OnDestroy(uMsg, wParam, lParam, handled);
      break;
    case WM_SYSCOMMAND:
      result = OnSysCommand(uMsg, wParam, lParam, handled);
      break;
    default:
      handled = false;
      break;
  }
  if (handled) return result;
  result = HandleCustomMessage(uMsg, wParam, lParam, handled);
  if (handled) return result;
  if (m_pm.PreMessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

}  // namespace DuiLib
