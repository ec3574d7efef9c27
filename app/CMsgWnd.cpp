#include "app/CMsgWnd.h"

#include "dui/core/CControlUI.h"
#include "dui/window/ChildWindowDpi.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

CMsgWnd::CMsgWnd() {
  // A close that names no result (the window manager's) answers "cancel".
  m_nCloseCode = 0;
}

void CMsgWnd::InitWindow() { m_pCloseBtn = m_pm.FindControl(skin::msgwnd_xml::closebtn); }

void CMsgWnd::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  if (m_pDeleted) *m_pDeleted = true;
  delete this;
}

void CMsgWnd::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  CDuiString name = msg.pSender->GetName();
  name.MakeLower();
  if (msg.pSender == m_pCloseBtn)
    Close(0);
  else if (name == skin::msgwnd_xml::confirm_btn)
    Close(1);
  else if (name == skin::msgwnd_xml::cancel_btn)
    Close(0);
}

LRESULT CMsgWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (wParam == SC_CLOSE) {
    bHandled = true;
    Close(0);
    return 0;
  }
  return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

LRESULT CMsgWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = false;
  if (uMsg == WM_DPICHANGED) ApplyDpiChange(*this, wParam, lParam);
  return 0;
}

void CMsgWnd::SetTitle(const CDuiString* title) {
  if (!title || title->IsEmpty()) return;
  if (CControlUI* label = m_pm.FindControl(skin::msgwnd_xml::MessageTitle)) label->SetText(*title);
}

void CMsgWnd::SetText(const CDuiString* text, bool isLanguageId) {
  if (!text || text->IsEmpty()) return;
  if (CControlUI* label = m_pm.FindControl(skin::msgwnd_xml::MessageText)) {
    label->SetResourceText(isLanguageId);
    label->SetText(*text);
  }
}

void CMsgWnd::SetDPI(int dpi) {
  if (dpi == m_nDPI) return;
  m_nDPI = ChildWindowDpi(dpi, "MSG_WND DPI SET ERROR");
  // The box only: a panel's box asks for 96 or 144, which must not rescale
  // a main window at 120 or 192.
  m_pm.SetDPI(m_nDPI);
}

void CMsgWnd::SetButtons(int mode) {
  CControlUI* confirm = m_pm.FindControl(skin::msgwnd_xml::confirm_btn);
  CControlUI* cancel = m_pm.FindControl(skin::msgwnd_xml::cancel_btn);
  if (mode == 0) {
    if (cancel) cancel->SetVisible(false);
    if (confirm) confirm->SetVisible(true);
  } else if (mode == 1) {
    if (cancel) cancel->SetVisible(true);
    if (confirm) confirm->SetVisible(true);
  }
}

CMsgWnd* CreateMessageBox(HWND parent, const CDuiString* title, const CDuiString& text, int dpi,
                          bool isLanguageId, int mode) {
  // A box opened by a panel without a parent still blocks the program:
  // it belongs to the main window.
  if (!parent && IsWindow(platform::GetMainWindow())) parent = platform::GetMainWindow();
  auto* box = new CMsgWnd;
  bool deleted = false;
  box->WatchDeletion(&deleted);
  if (!box->Create(parent, "msgwnd")) {
    if (!deleted) delete box;  // a window that failed its layout deleted itself
    return nullptr;
  }
  box->WatchDeletion(nullptr);
  box->SetTitle(title);
  box->SetText(&text, isLanguageId);
  box->SetDPI(dpi);
  box->SetButtons(mode);
  box->CenterWindow();
  return box;
}

UINT ShowMessageBox(HWND parent, const CDuiString* title, const CDuiString& text, int dpi,
                    bool isLanguageId, int mode) {
  CMsgWnd* box = CreateMessageBox(parent, title, text, dpi, isLanguageId, mode);
  return box ? box->ShowModal() : 0;
}
