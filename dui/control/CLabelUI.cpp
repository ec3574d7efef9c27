#include "dui/control/CLabelUI.h"

namespace DuiLib {

void* CLabelUI::GetInterface(const CDuiString& name) {
  if (name == "Label") return this;
  return CControlUI::GetInterface(name);
}

void CLabelUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  const CDuiString v(value ? value : "");
  DWORD color = 0;
  RECT rect;
  if (is("align")) {
    m_uTextStyle &= ~(DT_CENTER | DT_RIGHT);
    if (v.Find("center") >= 0) m_uTextStyle |= DT_CENTER;
    if (v.Find("right") >= 0) m_uTextStyle |= DT_RIGHT;
  } else if (is("valign")) {
    m_uTextStyle &= ~(DT_VCENTER | DT_BOTTOM);
    if (v.Find("center") >= 0) m_uTextStyle |= DT_VCENTER;
    if (v.Find("bottom") >= 0) m_uTextStyle |= DT_BOTTOM;
  } else if (is("endellipsis")) {
    if (ParseUIBool(value))
      m_uTextStyle |= DT_END_ELLIPSIS;
    else
      m_uTextStyle &= ~DT_END_ELLIPSIS;
  } else if (is("wordbreak")) {
    if (ParseUIBool(value))
      m_uTextStyle = (m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK;
    else
      m_uTextStyle = (m_uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE;
  } else if (is("disabledtextcolor")) {
    if (ParseUIColor(value, color)) SetDisabledTextColor(color);
  } else if (is("textpadding")) {
    if (ParseUIRect(value, rect)) SetTextPadding(rect);
  } else if (is("showhtml")) {
    SetShowHtml(ParseUIBool(value));
  } else if (is("autocalcwidth")) {
    m_bAutoCalcWidth = ParseUIBool(value);
  } else if (is("multiline") || is("rhaa") || is("singleline")) {
    // text rendering hints of the drawing layer
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

}  // namespace DuiLib
