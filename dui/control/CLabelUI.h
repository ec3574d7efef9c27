#pragma once

#include "dui/core/CControlUI.h"

namespace DuiLib {

// Text with alignment; drawing it is the drawing layer's.
class CLabelUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return "LabelUI"; }
  void* GetInterface(const CDuiString& name) override;
  void SetTextStyle(UINT style) {
    m_uTextStyle = style;
    Invalidate();
  }
  UINT GetTextStyle() const { return m_uTextStyle; }
  void SetDisabledTextColor(DWORD color) {
    m_dwDisabledTextColor = color;
    Invalidate();
  }
  DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
  void SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
  }
  RECT GetTextPadding() const { return m_rcTextPadding; }
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool show = true) {
    m_bShowHtml = show;
    Invalidate();
  }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hDC) override;

 protected:
  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
  DWORD m_dwDisabledTextColor = 0;
  RECT m_rcTextPadding;
  bool m_bShowHtml = false;
  bool m_bAutoCalcWidth = false;
};

}  // namespace DuiLib
