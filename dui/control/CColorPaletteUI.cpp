#include "dui/control/CColorPaletteUI.h"

#include <algorithm>
#include <cmath>

#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {

void* CColorPaletteUI::GetInterface(const CDuiString& name) {
  if (name == "ColorPalette") return this;
  return CControlUI::GetInterface(name);
}

void CColorPaletteUI::SetSelectColor(DWORD color) {
  m_dwSelectColor = 0xFF000000 | (color & 0x00FFFFFF);
  Invalidate();
}

DWORD CColorPaletteUI::ColorAt(POINT pt) const {
  const double w = std::max(1L, m_rcItem.Width() - 1);
  const double h = std::max(1L, m_rcItem.Height() - 1);
  const double hue = std::clamp((pt.x - m_rcItem.left) / w, 0.0, 1.0) * 6.0;
  const double value = 1.0 - std::clamp((pt.y - m_rcItem.top) / h, 0.0, 1.0);
  const int sector = std::min(5, static_cast<int>(hue));
  const double f = hue - sector;
  const double up = value * f, down = value * (1 - f);
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0:
      r = value;
      g = up;
      break;
    case 1:
      r = down;
      g = value;
      break;
    case 2:
      g = value;
      b = up;
      break;
    case 3:
      g = down;
      b = value;
      break;
    case 4:
      r = up;
      b = value;
      break;
    default:
      r = value;
      b = down;
      break;
  }
  const auto byte = [](double v) { return static_cast<DWORD>(std::lround(v * 255.0)); };
  return 0xFF000000 | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

void CColorPaletteUI::Pick(POINT pt) {
  const DWORD color = ColorAt(pt);
  if (color != m_dwSelectColor) SetSelectColor(color);
}

void CColorPaletteUI::DoEvent(TEventUI& event) {
  if (!IsEnabled()) {
    CControlUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      m_bDragging = true;
      m_dwColorAtPress = m_dwSelectColor;
      if (m_pManager) m_pManager->SetCapture(this);
      Pick(event.ptMouse);
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_bDragging) Pick(event.ptMouse);
      return;
    case UIEVENT_BUTTONUP:
      if (m_bDragging) {
        m_bDragging = false;
        if (m_pManager) m_pManager->ReleaseCapture();
        // One notification per press: what the drag ended on.
        if (m_dwSelectColor != m_dwColorAtPress) Notify(DUI_MSGTYPE_COLORCHANGED);
      }
      return;
    default:
      break;
  }
  CControlUI::DoEvent(event);
}

void CColorPaletteUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  int number = 0;
  if (EqualsNoCase(name, "palletheight")) {
    if (ParseUIInt(value, number)) m_nPalletHeight = number;
  } else if (EqualsNoCase(name, "barheight")) {
    if (ParseUIInt(value, number)) m_nBarHeight = number;
  } else if (EqualsNoCase(name, "thumbimage")) {
    // drawing layer
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

}  // namespace DuiLib
