#include "dui/control/CButtonUI.h"

#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {

void* CButtonUI::GetInterface(const CDuiString& name) {
  if (name == "Button") return this;
  return CLabelUI::GetInterface(name);
}

UINT CButtonUI::GetControlFlags() const {
  return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0);
}

bool CButtonUI::Activate() {
  if (!CLabelUI::Activate()) return false;
  Notify(DUI_MSGTYPE_CLICK);
  return true;
}

void CButtonUI::SetEnabled(bool enabled) {
  CLabelUI::SetEnabled(enabled);
  if (!enabled) m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__FIRST && event.Type < UIEVENT_KEYDOWN) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
      m_uButtonState |= UISTATE_FOCUSED;
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_uButtonState &= ~UISTATE_FOCUSED;
      Invalidate();
      return;
    case UIEVENT_KEYDOWN:
      if (IsKeyboardEnabled() && IsEnabled() &&
          (event.chKey == UIKEY_SPACE || event.chKey == UIKEY_RETURN)) {
        Activate();
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (m_rcItem.Contains(event.ptMouse) && IsEnabled()) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        if (m_pManager) m_pManager->SetCapture(this);
        Invalidate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uButtonState & UISTATE_CAPTURED) {
        if (m_rcItem.Contains(event.ptMouse))
          m_uButtonState |= UISTATE_PUSHED;
        else
          m_uButtonState &= ~UISTATE_PUSHED;
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
        if (m_pManager) m_pManager->ReleaseCapture();
        Invalidate();
        if (m_rcItem.Contains(event.ptMouse)) Activate();
      }
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  DWORD color = 0;
  if (is("normalimage"))
    SetNormalImage(value);
  else if (is("hotimage"))
    SetHotImage(value);
  else if (is("pushedimage"))
    SetPushedImage(value);
  else if (is("focusedimage"))
    SetFocusedImage(value);
  else if (is("disabledimage"))
    SetDisabledImage(value);
  else if (is("hottextcolor")) {
    if (ParseUIColor(value, color)) SetHotTextColor(color);
  } else if (is("pushedtextcolor")) {
    if (ParseUIColor(value, color)) SetPushedTextColor(color);
  } else if (is("focusedtextcolor")) {
    if (ParseUIColor(value, color)) m_dwFocusedTextColor = color;
  } else if (is("hotbkcolor")) {
    if (ParseUIColor(value, color)) SetHotBkColor(color);
  } else if (is("hotforeimage") || is("pushedforeimage") || is("stateimage") || is("statecount")) {
    // further looks of the drawing layer
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

}  // namespace DuiLib
