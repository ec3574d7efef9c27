#include "controls/CComboEditContainerElementUI.h"

#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "skin/SkinContract.h"

namespace DuiLib {

void* CComboEditContainerElementUI::GetInterface(const CDuiString& name) {
  if (name == "ComboEditContainerElement") return this;
  return CListContainerElementUI::GetInterface(name);
}

void CComboEditContainerElementUI::DoInit() {
  CDialogBuilder builder;
  CControlUI* content = builder.Create(kLayout, nullptr, nullptr, m_pManager);
  if (!content) return;
  RemoveAll();
  Add(content);
  // Within this row: every row of a list builds the same names.
  m_text1 = FindSubControl(skin::ComboEditElementItem_xml::text1);
  m_text2 = FindSubControl(skin::ComboEditElementItem_xml::text2);
  m_delayEdit = FindSubControl(skin::ComboEditElementItem_xml::delay_edit);
}

void CComboEditContainerElementUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__FIRST && event.Type < UIEVENT_KEYDOWN) {
    CListContainerElementUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
      if (IsEnabled() && m_pOwner) {
        // The engine's lists select one row: Ctrl toggles this row.
        if ((event.wKeyState & UIKEYSTATE_CONTROL) && IsSelected())
          m_pOwner->SelectItem(-1, true, false);
        else
          m_pOwner->SelectItem(m_iIndex, true, false);
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (IsEnabled()) Notify(DUI_MSGTYPE_ITEMCLICK);
      return;
    case UIEVENT_KEYDOWN:
      if (IsEnabled() && event.chKey == UIKEY_RETURN) {
        Activate();
        Invalidate();
        Notify(DUI_MSGTYPE_RETURN);
        return;
      }
      break;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_bHot = true;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      m_bHot = false;
      Invalidate();
      return;
    case UIEVENT_MOUSEMOVE:
      return;
    case UIEVENT_TIMER:
      Notify(DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
      return;
    case UIEVENT_CONTEXTMENU:
      if (IsContextMenuUsed()) Notify(DUI_MSGTYPE_MENU, event.wParam, event.lParam);
      return;
    default:
      break;
  }
  CListContainerElementUI::DoEvent(event);
}

void CComboEditContainerElementUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (EqualsNoCase(name, "normalimage") || EqualsNoCase(name, "hotimage") ||
      EqualsNoCase(name, "selectedimage"))
    return;
  CHorizontalLayoutUI::SetAttribute(name, value);
}

void CComboEditContainerElementUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED ||
      (msg.sType == DUI_MSGTYPE_RETURN && m_delayEdit && msg.pSender == m_delayEdit))
    m_changed = true;
}

}  // namespace DuiLib
