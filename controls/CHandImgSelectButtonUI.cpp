#include "controls/CHandImgSelectButtonUI.h"

#include <algorithm>

#include "controls/HandImage.h"
#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {
namespace {

// Moves the window [low, high) by delta along one axis, kept inside 0..limit.
// The window never runs past the picture on either side.
void PanAxis(long& low, long& high, long delta, long limit) {
  if (delta > 0) {
    const long room = std::max(0L, limit - high);
    delta = std::min(delta, room);
  } else if (delta < 0) {
    delta = std::max(delta, -std::max(0L, low));
  }
  low += delta;
  high += delta;
}

}  // namespace

void* CHandImgSelectButtonUI::GetInterface(const CDuiString& name) {
  if (name == "HandImgSelectButton") return this;
  return PictureButtonBase::GetInterface(name);
}

void CHandImgSelectButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (EqualsNoCase(name, "handimage")) {
    m_handImage = value;
    Fit();
    Invalidate();
  } else {
    PictureButtonBase::SetAttribute(name, value);
  }
}

void CHandImgSelectButtonUI::Fit() {
  const std::optional<SIZE> size = PictureSize(m_handImage);
  m_imageWidth = size ? static_cast<int>(size->cx) : 0;
  m_imageHeight = size ? static_cast<int>(size->cy) : 0;
  const SIZE view = ViewSize();
  m_source = {0, 0, view.cx, view.cy};
  BuildDrawText();
}

SIZE CHandImgSelectButtonUI::ViewSize() const {
  // The fixed size stands in until the control is laid out.
  return {GetWidth() > 0 ? GetWidth() : GetFixedWidth(),
          GetHeight() > 0 ? GetHeight() : GetFixedHeight()};
}

void CHandImgSelectButtonUI::BuildDrawText() {
  const SIZE view = ViewSize();
  const bool larger = view.cx < m_imageWidth || view.cy < m_imageHeight;
  if (!larger) {
    m_drawText = m_handImage;
    return;
  }
  m_drawText.Format("file='%s' ", m_handImage);
  m_drawText.AppendFormat("source='%d,%d,%d,%d'", m_source.left, m_source.top, m_source.right,
                          m_source.bottom);
}

void CHandImgSelectButtonUI::Pan(POINT to) {
  PanAxis(m_source.left, m_source.right, m_last.x - to.x, m_imageWidth);
  PanAxis(m_source.top, m_source.bottom, m_last.y - to.y, m_imageHeight);
  m_last = to;
  BuildDrawText();
  Invalidate();
}

void CHandImgSelectButtonUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // Pans only from a press the button took (a disabled one takes none).
      PictureButtonBase::DoEvent(event);
      m_panning = (m_uButtonState & UISTATE_CAPTURED) != 0;
      if (m_panning) m_last = event.ptMouse;
      return;
    case UIEVENT_BUTTONUP:
      m_panning = false;
      EndPress();
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_panning) Pan(event.ptMouse);
      return;
    default:
      PictureButtonBase::DoEvent(event);
  }
}

void CHandImgSelectButtonUI::PaintStatusImage(HDC hDC) {
  PictureButtonBase::PaintStatusImage(hDC);
  DrawHandImage(hDC, this, m_drawText, &m_handImage);
}

}  // namespace DuiLib
