#pragma once

#include "dui/control/CLabelUI.h"

namespace DuiLib {

inline constexpr UINT UISTATE_FOCUSED = 0x01;
inline constexpr UINT UISTATE_SELECTED = 0x02;
inline constexpr UINT UISTATE_DISABLED = 0x04;
inline constexpr UINT UISTATE_HOT = 0x08;
inline constexpr UINT UISTATE_PUSHED = 0x10;
inline constexpr UINT UISTATE_CAPTURED = 0x40;

// "click" on a release inside after a press inside, or on Space or Enter.
class CButtonUI : public CLabelUI {
 public:
  CButtonUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }
  LPCTSTR GetClass() const override { return "ButtonUI"; }
  void* GetInterface(const CDuiString& name) override;
  UINT GetControlFlags() const override;
  bool Activate() override;
  void SetEnabled(bool enabled = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

  UINT GetButtonState() const { return m_uButtonState; }
  CDuiString GetNormalImage() const { return m_sNormalImage; }
  void SetNormalImage(const CDuiString& image) {
    m_sNormalImage = image;
    Invalidate();
  }
  CDuiString GetHotImage() const { return m_sHotImage; }
  void SetHotImage(const CDuiString& image) {
    m_sHotImage = image;
    Invalidate();
  }
  CDuiString GetPushedImage() const { return m_sPushedImage; }
  void SetPushedImage(const CDuiString& image) {
    m_sPushedImage = image;
    Invalidate();
  }
  CDuiString GetFocusedImage() const { return m_sFocusedImage; }
  void SetFocusedImage(const CDuiString& image) {
    m_sFocusedImage = image;
    Invalidate();
  }
  CDuiString GetDisabledImage() const { return m_sDisabledImage; }
  void SetDisabledImage(const CDuiString& image) {
    m_sDisabledImage = image;
    Invalidate();
  }
  DWORD GetHotTextColor() const { return m_dwHotTextColor; }
  void SetHotTextColor(DWORD color) { m_dwHotTextColor = color; }
  DWORD GetPushedTextColor() const { return m_dwPushedTextColor; }
  void SetPushedTextColor(DWORD color) { m_dwPushedTextColor = color; }
  DWORD GetHotBkColor() const { return m_dwHotBkColor; }
  void SetHotBkColor(DWORD color) { m_dwHotBkColor = color; }

 protected:
  UINT m_uButtonState = 0;
  CDuiString m_sNormalImage;
  CDuiString m_sHotImage;
  CDuiString m_sPushedImage;
  CDuiString m_sFocusedImage;
  CDuiString m_sDisabledImage;
  DWORD m_dwHotTextColor = 0;
  DWORD m_dwPushedTextColor = 0;
  DWORD m_dwFocusedTextColor = 0;
  DWORD m_dwHotBkColor = 0;
};

}  // namespace DuiLib
