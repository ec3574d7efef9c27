#include "app/CAboutWnd.h"

#include "dui/core/CControlUI.h"
#include "dui/window/ChildWindowDpi.h"
#include "dui/window/ChildSysCommand.h"
#include "messages/AppMessages.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

void CAboutWnd::InitWindow() {
  m_pCloseBtn = m_pm.FindControl(skin::AboutWnd_xml::closebtn);
  m_pMaxBtn = m_pm.FindControl(skin::AboutWnd_xml::maxbtn);
  m_pRestoreBtn = m_pm.FindControl(skin::AboutWnd_xml::restorebtn);
  m_pMinBtn = m_pm.FindControl(skin::AboutWnd_xml::minbtn);
  m_pMenuBtn = m_pm.FindControl(skin::AboutWnd_xml::menubtn);
}

void CAboutWnd::SetVersion(const CDuiString& version) {
  CControlUI* caption = m_pm.FindControl(skin::AboutWnd_xml::text_test);
  CControlUI* line = m_pm.FindControl(skin::AboutWnd_xml::software_ver_label);
  if (!caption || !line) return;
  caption->SetText("software_rev_text");
  line->SetText(caption->GetText() + version);
}

void CAboutWnd::SetDPI(int dpi) {
  m_nDPI = ChildWindowDpi(dpi, "ABOUT_WND DPI SET ERROR");
  m_pm.SetDPI(m_nDPI);
}

void CAboutWnd::OnClick(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  if (!sender) return;
  if (sender == m_pCloseBtn)
    Close(0);
  else if (sender == m_pMinBtn)
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else if (sender == m_pMaxBtn)
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  else if (sender == m_pRestoreBtn)
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

LRESULT CAboutWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return ResponseChildSysCommand(*this, m_pMaxBtn, m_pRestoreBtn, uMsg, wParam, lParam,
                                 bHandled);
}

LRESULT CAboutWnd::HandleCustomMessage(UINT uMsg, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = false;
  if (uMsg == UWM_LANGUAGE_CHANGED_MSG) {
    m_pm.ReloadText();
    if (CControlUI* root = m_pm.GetRoot()) {
      root->NeedUpdate();
      root->Invalidate();
    }
  }
  return 0;
}

LRESULT CAboutWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
  bHandled = false;
  if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    return ResponseDefaultKeyEvent(*this, wParam, bHandled);
  return 0;
}
