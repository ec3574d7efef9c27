#include "dui/control/CEditUI.h"

#include <cstdlib>

namespace DuiLib {

void* CEditUI::GetInterface(const CDuiString& name) {
  if (name == "Edit") return this;
  return CLabelUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const {
  return IsEnabled() ? (UIFLAG_SETCURSOR | UIFLAG_TABSTOP) : 0;
}

void CEditUI::ApplyNumberLimits() {
  if (m_nMinNumber == INT_MIN && m_nMaxNumber == INT_MAX) return;
  const CDuiString text = GetText();
  if (text.IsEmpty()) return;
  const long long value = std::strtoll(text.GetData(), nullptr, 10);
  long long limited = value;
  if (limited > m_nMaxNumber) limited = m_nMaxNumber;
  if (limited < m_nMinNumber) limited = m_nMinNumber;
  CDuiString fixed;
  fixed.Format("%lld", limited);
  if (fixed != text) SetText(fixed);
}

void CEditUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__FIRST && event.Type < UIEVENT_KEYDOWN) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_KILLFOCUS:
      m_sPreedit.Empty();
      ApplyNumberLimits();
      Invalidate();
      return;
    case UIEVENT_SETFOCUS:
      Invalidate();
      return;
    case UIEVENT_KEYDOWN:
      if (event.chKey == UIKEY_RETURN && !m_bWantReturn) {
        Notify(DUI_MSGTYPE_RETURN);
        return;
      }
      if (event.chKey == UIKEY_RETURN && m_bWantReturn && !m_bReadOnly) {
        TEventUI newline = event;
        newline.Type = UIEVENT_CHAR;
        newline.chKey = U'\n';
        DoEvent(newline);
        return;
      }
      if (event.chKey == UIKEY_BACK && !m_bReadOnly && !m_sText.IsEmpty()) {
        SetText(m_sText.Left(m_sText.GetLength() - 1));
        Notify(DUI_MSGTYPE_TEXTCHANGED);
      }
      return;
    case UIEVENT_CHAR: {
      if (m_bReadOnly || !IsEnabled()) return;
      const char32_t ch = event.chKey;
      if (ch < 0x20 && !(ch == U'\n' && m_bWantReturn)) return;
      if (m_bNumberOnly && (ch < U'0' || ch > U'9')) return;
      if (static_cast<UINT>(m_sText.GetLength()) >= m_uMaxChar) return;
      CDuiString text = m_sText;
      text += ch;
      SetText(text);
      Notify(DUI_MSGTYPE_TEXTCHANGED);
      return;
    }
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_BUTTONUP:
    case UIEVENT_DBLCLICK:
    case UIEVENT_MOUSEMOVE:
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  int number = 0;
  DWORD color = 0;
  if (is("readonly"))
    SetReadOnly(ParseUIBool(value));
  else if (is("numberonly"))
    SetNumberOnly(ParseUIBool(value));
  else if (is("password"))
    SetPasswordMode(ParseUIBool(value));
  else if (is("maxchar")) {
    if (ParseUIInt(value, number) && number >= 0) SetMaxChar(static_cast<UINT>(number));
  } else if (is("minnumber") || is("minvalue")) {
    if (ParseUIInt(value, number)) SetMinNumber(number);
  } else if (is("maxnumber") || is("maxvalue")) {
    if (ParseUIInt(value, number)) SetMaxNumber(number);
  } else if (is("tipvalue"))
    SetTipValue(value);
  else if (is("tipvaluecolor")) {
    if (ParseUIColor(value, color)) SetTipValueColor(color);
  } else if (is("normalimage") || is("hotimage") || is("focusedimage") || is("disabledimage") ||
             is("nativebkcolor") || is("nativetextcolor")) { /* drawing */
  } else
    CLabelUI::SetAttribute(name, value);
}

CRichEditUI::CRichEditUI() {
  m_bWantReturn = true;
  SetMaxChar(30000);
  m_uTextStyle = DT_WORDBREAK;
}

void* CRichEditUI::GetInterface(const CDuiString& name) {
  if (name == "RichEdit") return this;
  return CEditUI::GetInterface(name);
}

UINT CRichEditUI::GetControlFlags() const {
  return IsEnabled() ? (UIFLAG_SETCURSOR | UIFLAG_TABSTOP | UIFLAG_WANTRETURN) : 0;
}

void CRichEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (EqualsNoCase(name, "multiline") || EqualsNoCase(name, "wantreturn")) {
    m_bWantReturn = ParseUIBool(value);
  } else if (EqualsNoCase(name, "vscrollbar") || EqualsNoCase(name, "autovscroll") ||
             EqualsNoCase(name, "rich") || EqualsNoCase(name, "wanttab")) {
    // scrolling and rich text belong to the drawing layer
  } else {
    CEditUI::SetAttribute(name, value);
  }
}

}  // namespace DuiLib
