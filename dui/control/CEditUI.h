#pragma once

#include <climits>

#include "dui/control/CLabelUI.h"

namespace DuiLib {

// A one-line text field. Typing raises "textchanged", Enter "return". Length
// limits count characters; number limits apply when focus leaves, before
// "killfocus". It edits at a caret with a selection: arrows, Home and End
// (with Shift to select), Ctrl+A, a click to place the caret, a drag to
// select, a double click for a word and a triple click for everything.
class CEditUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override { return "EditUI"; }
  void* GetInterface(const CDuiString& name) override;
  UINT GetControlFlags() const override;

  void SetMaxChar(UINT max) { m_uMaxChar = max; }
  UINT GetMaxChar() const { return m_uMaxChar; }
  void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
  bool IsReadOnly() const { return m_bReadOnly; }
  void SetNumberOnly(bool numberOnly) { m_bNumberOnly = numberOnly; }
  bool IsNumberOnly() const { return m_bNumberOnly; }
  void SetPasswordMode(bool password) {
    m_bPasswordMode = password;
    Invalidate();
  }
  bool IsPasswordMode() const { return m_bPasswordMode; }
  void SetMinNumber(int min) { m_nMinNumber = min; }
  int GetMinNumber() const { return m_nMinNumber; }
  void SetMaxNumber(int max) { m_nMaxNumber = max; }
  int GetMaxNumber() const { return m_nMaxNumber; }
  // The grey hint shown while the text is empty.
  void SetTipValue(const CDuiString& tip) {
    m_sTipValue = tip;
    Invalidate();
  }
  CDuiString GetTipValue() const { return m_sTipValue; }
  void SetTipValueColor(DWORD color) { m_dwTipValueColor = color; }
  DWORD GetTipValueColor() const { return m_dwTipValueColor; }

  void SetText(const CDuiString& text) override;  // caret to the end, nothing selected
  // Caret and selection in characters; the selection runs between the anchor
  // and the caret, which may come first.
  int GetCaret() const { return m_nCaret; }
  void GetSel(int& start, int& end) const;
  void SetSel(int anchor, int caret);
  void SetSelAll() { SetSel(0, m_sText.GetLength()); }
  CDuiString GetSelText() const;
  // Replaces the selection (or inserts at the caret) as typing does: the
  // length limit and digits-only rule cut what does not fit, control
  // characters are dropped, and "textchanged" follows when the text changed.
  void ReplaceSel(const CDuiString& text);
  // The character position under a point of the control (layout units).
  int HitTest(POINT pt) const;

  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hDC) override;
  // Text an input method is composing, drawn at the caret until committed.
  void SetPreeditText(const CDuiString& text) {
    m_sPreedit = text;
    Invalidate();
  }
  const CDuiString& GetPreeditText() const { return m_sPreedit; }
  // Where the caret is drawn, for input methods to place their windows.
  RECT GetCaretRect() const;

 protected:
  CDuiString m_sPreedit;
  // Applies the number limits to the text, without notifying.
  void ApplyNumberLimits();
  bool m_bWantReturn = false;

 private:
  UINT m_uMaxChar = 255;
  bool m_bReadOnly = false;
  bool m_bNumberOnly = false;
  bool m_bPasswordMode = false;
  int m_nMinNumber = INT_MIN;
  int m_nMaxNumber = INT_MAX;
  CDuiString m_sTipValue;
  DWORD m_dwTipValueColor = 0xFFBAC0C5;
  int m_nCaret = 0;
  int m_nAnchor = 0;
  bool m_bSelecting = false;  // a drag with the button held
  DWORD m_dwDoubleClickTime = 0;  // a press soon after selects everything
  void MoveCaret(int caret, bool extend);
  void SelectWordAt(int position);
  // Replaces [start, end) with text and puts the caret after it.
  void ReplaceRange(int start, int end, const CDuiString& text);
};

// A multi-line edit: Enter starts a new line.
class CRichEditUI : public CEditUI {
 public:
  CRichEditUI();
  LPCTSTR GetClass() const override { return "RichEditUI"; }
  void* GetInterface(const CDuiString& name) override;
  UINT GetControlFlags() const override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
};

}  // namespace DuiLib
