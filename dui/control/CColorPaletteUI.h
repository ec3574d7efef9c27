#pragma once

#include "dui/core/CControlUI.h"

namespace DuiLib {

// A hue (across) by brightness (down) field; a press or drag shows the colour
// under the pointer, and the release raises one "colorchanged" when the colour
// differs from the one before the press. Colours are 0xFFRRGGBB.
class CColorPaletteUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return "ColorPaletteUI"; }
  void* GetInterface(const CDuiString& name) override;
  UINT GetControlFlags() const override { return UIFLAG_TABSTOP; }
  DWORD GetSelectColor() const { return m_dwSelectColor; }
  // From code: no notification.
  void SetSelectColor(DWORD color);
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkImage(HDC hDC) override;

 private:
  DWORD ColorAt(POINT pt) const;
  void Pick(POINT pt);

  DWORD m_dwSelectColor = 0xFFFF0000;
  bool m_bDragging = false;
  DWORD m_dwColorAtPress = 0;
  int m_nPalletHeight = 0;
  int m_nBarHeight = 0;
};

}  // namespace DuiLib
