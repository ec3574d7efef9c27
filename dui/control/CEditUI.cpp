#include "dui/control/CEditUI.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>

namespace DuiLib {

namespace {

// A press this soon after a double click is the third click of a triple one.
constexpr DWORD kTripleClickMs = 500;

enum class CharKind { Space, Word, Other };

CharKind KindOf(char32_t ch) {
  if (ch == U' ' || ch == U'\t' || ch == U'\n' || ch == 0x3000) return CharKind::Space;
  if (ch == U'_' || ch >= 0x80 || std::iswalnum(static_cast<wint_t>(ch))) return CharKind::Word;
  return CharKind::Other;
}

}  // namespace

void* CEditUI::GetInterface(const CDuiString& name) {
  if (name == "Edit") return this;
  return CLabelUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const {
  return IsEnabled() ? (UIFLAG_SETCURSOR | UIFLAG_TABSTOP) : 0;
}

void CEditUI::SetText(const CDuiString& text) {
  CLabelUI::SetText(text);
  m_nCaret = m_nAnchor = m_sText.GetLength();
  m_bSelecting = false;
}

void CEditUI::GetSel(int& start, int& end) const {
  start = std::min(m_nAnchor, m_nCaret);
  end = std::max(m_nAnchor, m_nCaret);
}

void CEditUI::SetSel(int anchor, int caret) {
  const int length = m_sText.GetLength();
  m_nAnchor = std::clamp(anchor, 0, length);
  m_nCaret = std::clamp(caret, 0, length);
  Invalidate();
}

CDuiString CEditUI::GetSelText() const {
  int start = 0, end = 0;
  GetSel(start, end);
  return m_sText.Mid(start, end - start);
}

void CEditUI::MoveCaret(int caret, bool extend) {
  m_nCaret = std::clamp(caret, 0, m_sText.GetLength());
  if (!extend) m_nAnchor = m_nCaret;
  Invalidate();
}

void CEditUI::SelectWordAt(int position) {
  const int length = m_sText.GetLength();
  if (length == 0) return;
  // At the end the word before the caret is meant.
  const int at = std::clamp(position < length ? position : length - 1, 0, length - 1);
  const CharKind kind = KindOf(m_sText.GetAt(at));
  int start = at, end = at + 1;
  if (kind != CharKind::Other) {
    while (start > 0 && KindOf(m_sText.GetAt(start - 1)) == kind) --start;
    while (end < length && KindOf(m_sText.GetAt(end)) == kind) ++end;
  }
  SetSel(start, end);
}

void CEditUI::ReplaceRange(int start, int end, const CDuiString& text) {
  const CDuiString before = m_sText;
  CLabelUI::SetText(before.Left(start) + text + before.Mid(end));
  m_nCaret = m_nAnchor = start + text.GetLength();
  Invalidate();
  if (m_sText != before) Notify(DUI_MSGTYPE_TEXTCHANGED);
}

void CEditUI::ReplaceSel(const CDuiString& text) {
  if (m_bReadOnly || !IsEnabled()) return;
  int start = 0, end = 0;
  GetSel(start, end);
  const int kept = m_sText.GetLength() - (end - start);
  const int room = kept >= static_cast<int>(m_uMaxChar) ? 0 : static_cast<int>(m_uMaxChar) - kept;
  CDuiString fitting;
  for (int i = 0, taken = 0; i < text.GetLength() && taken < room; ++i) {
    const char32_t ch = text.GetAt(i);
    if (ch < 0x20 && !(ch == U'\n' && m_bWantReturn)) continue;
    if (ch == 0x7F) continue;
    if (m_bNumberOnly && (ch < U'0' || ch > U'9')) continue;
    fitting += ch;
    ++taken;
  }
  // Nothing fits and nothing is selected: the text stays as it is.
  if (fitting.IsEmpty() && start == end) return;
  ReplaceRange(start, end, fitting);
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
      m_bSelecting = false;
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
      {
        const bool shift = (event.wKeyState & UIKEYSTATE_SHIFT) != 0;
        const bool control = (event.wKeyState & UIKEYSTATE_CONTROL) != 0;
        int start = 0, end = 0;
        GetSel(start, end);
        const bool editable = !m_bReadOnly && IsEnabled();
        switch (event.chKey) {
          case UIKEY_LEFT:
            MoveCaret(!shift && start != end ? start : m_nCaret - 1, shift);
            break;
          case UIKEY_RIGHT:
            MoveCaret(!shift && start != end ? end : m_nCaret + 1, shift);
            break;
          case UIKEY_HOME:
            MoveCaret(0, shift);
            break;
          case UIKEY_END:
            MoveCaret(m_sText.GetLength(), shift);
            break;
          case UIKEY_BACK:
            if (editable && start != end) ReplaceRange(start, end, {});
            else if (editable && m_nCaret > 0) ReplaceRange(m_nCaret - 1, m_nCaret, {});
            break;
          case UIKEY_DELETE:
            if (editable && start != end) ReplaceRange(start, end, {});
            else if (editable && m_nCaret < m_sText.GetLength())
              ReplaceRange(m_nCaret, m_nCaret + 1, {});
            break;
          case 'A':
            if (control) SetSelAll();
            break;
          default:
            break;
        }
      }
      return;
    case UIEVENT_CHAR:
      ReplaceSel(CDuiString(event.chKey));
      return;
    case UIEVENT_BUTTONDOWN: {
      if (!IsEnabled()) return;
      if (m_dwDoubleClickTime && event.dwTimestamp - m_dwDoubleClickTime <= kTripleClickMs) {
        m_dwDoubleClickTime = 0;
        SetSelAll();
        return;
      }
      m_dwDoubleClickTime = 0;
      MoveCaret(HitTest(event.ptMouse), (event.wKeyState & UIKEYSTATE_SHIFT) != 0);
      m_bSelecting = true;
      return;
    }
    case UIEVENT_MOUSEMOVE:
      if (m_bSelecting) MoveCaret(HitTest(event.ptMouse), true);
      return;
    case UIEVENT_BUTTONUP:
      m_bSelecting = false;
      return;
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      m_bSelecting = false;
      SelectWordAt(HitTest(event.ptMouse));
      m_dwDoubleClickTime = event.dwTimestamp ? event.dwTimestamp : 1;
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
