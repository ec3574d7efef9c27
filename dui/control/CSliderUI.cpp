#include "dui/control/CSliderUI.h"

#include <algorithm>

#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {

void* CSliderUI::GetInterface(const CDuiString& name) {
  if (name == "Slider") return this;
  return CProgressUI::GetInterface(name);
}

UINT CSliderUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR : 0; }

void CSliderUI::SetEnabled(bool enabled) {
  CProgressUI::SetEnabled(enabled);
  if (!enabled) m_uButtonState = 0;
}

RECT CSliderUI::GetThumbRect() const {
  const long range = std::max(1, m_nMax - m_nMin);
  const long offset = m_nValue - m_nMin;
  if (m_bHorizontal) {
    const long travel = m_rcItem.Width() - m_szThumb.cx;
    const long left = m_rcItem.left + travel * offset / range;
    const long top = (m_rcItem.top + m_rcItem.bottom - m_szThumb.cy) / 2;
    return {left, top, left + m_szThumb.cx, top + m_szThumb.cy};
  }
  const long travel = m_rcItem.Height() - m_szThumb.cy;
  const long top = m_rcItem.bottom - m_szThumb.cy - travel * offset / range;
  const long left = (m_rcItem.left + m_rcItem.right - m_szThumb.cx) / 2;
  return {left, top, left + m_szThumb.cx, top + m_szThumb.cy};
}

int CSliderUI::ValueAt(POINT pt) const {
  long position, travel;
  if (m_bHorizontal) {
    travel = m_rcItem.Width() - m_szThumb.cx;
    position = pt.x - m_rcItem.left - m_szThumb.cx / 2;
  } else {
    travel = m_rcItem.Height() - m_szThumb.cy;
    position = m_rcItem.bottom - pt.y - m_szThumb.cy / 2;
  }
  if (travel <= 0) return m_nMin;
  position = std::clamp(position, 0L, travel);
  const long long range = m_nMax - m_nMin;
  int value = m_nMin + static_cast<int>((range * position + travel / 2) / travel);
  // Snap to the step, counted from the minimum.
  value = m_nMin + (value - m_nMin + m_nStep / 2) / m_nStep * m_nStep;
  return std::clamp(value, m_nMin, m_nMax);
}

void CSliderUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__FIRST && event.Type < UIEVENT_KEYDOWN) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      m_nValueAtPress = m_nValue;
      if (GetThumbRect().Contains(event.ptMouse)) {
        m_uButtonState |= UISTATE_CAPTURED;
        if (m_pManager) m_pManager->SetCapture(this);
      } else {
        // A click on the track moves the thumb there at once.
        const int value = ValueAt(event.ptMouse);
        if (value != m_nValue) {
          SetValue(value);
          Notify(DUI_MSGTYPE_VALUECHANGED);
        }
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uButtonState & UISTATE_CAPTURED) {
        const int value = ValueAt(event.ptMouse);
        if (value != m_nValue) {
          SetValue(value);
          Notify(DUI_MSGTYPE_MOVEVALUECHANGED);
        }
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        m_uButtonState &= ~UISTATE_CAPTURED;
        if (m_pManager) m_pManager->ReleaseCapture();
        SetValue(ValueAt(event.ptMouse));
        if (m_nValue != m_nValueAtPress) Notify(DUI_MSGTYPE_VALUECHANGED);
      }
      return;
    case UIEVENT_SCROLLWHEEL:
      if (IsEnabled()) {
        const int before = m_nValue;
        SetValue(m_nValue + (event.wParam == 0 ? m_nStep : -m_nStep));
        if (m_nValue != before) Notify(DUI_MSGTYPE_VALUECHANGED);
      }
      return;
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      return;
    default:
      break;
  }
  CProgressUI::DoEvent(event);
}

void CSliderUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  int number = 0;
  SIZE size;
  if (is("step")) {
    if (ParseUIInt(value, number)) SetChangeStep(number);
  } else if (is("thumbsize")) {
    if (ParseUISize(value, size)) SetThumbSize(size);
  } else if (is("thumbimage"))
    SetThumbImage(value);
  else if (is("thumbhotimage"))
    m_sThumbHotImage = value;
  else if (is("thumbpushedimage"))
    m_sThumbPushedImage = value;
  else if (is("sendmove") || is("imm")) { /* moves are always reported */
  } else
    CProgressUI::SetAttribute(name, value);
}

}  // namespace DuiLib
