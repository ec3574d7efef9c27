#include "controls/CHandImgButtonUI.h"

#include "controls/HandImage.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/render/CRenderEngine.h"

namespace DuiLib {

void* CHandImgButtonUI::GetInterface(const CDuiString& name) {
  if (name == "HandImgButton") return this;
  return PictureButtonBase::GetInterface(name);
}

RECT CHandImgButtonUI::GetDeleteRect() const {
  const long left = m_rcItem.right - 30;
  const long top = m_rcItem.bottom - 29;
  return {left, top, left + 20, top + 20};
}

void CHandImgButtonUI::SetDeleteIconHidden(bool hidden) {
  if (m_deleteIconHidden == hidden) return;
  m_deleteIconHidden = hidden;
  Invalidate();
}

void CHandImgButtonUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__FIRST && event.Type < UIEVENT_KEYDOWN) {
    PictureButtonBase::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONUP:
      if (EndPress()) {
        if (!m_deleteIconHidden && GetDeleteRect().Contains(event.ptMouse))
          Notify("click_handdelete");
        else if (m_rcItem.Contains(event.ptMouse))
          Activate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      // The delete icon's image follows the pointer, pressed or not.
      m_currentDeleteImage =
          GetDeleteRect().Contains(event.ptMouse) ? m_deleteHotImage : m_deleteNormalImage;
      Invalidate();
      break;
    default:
      break;
  }
  PictureButtonBase::DoEvent(event);
}

void CHandImgButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (EqualsNoCase(name, "handimage")) {
    m_handImage = value;
    Invalidate();
  } else if (EqualsNoCase(name, "deletenormalimage")) {
    m_deleteNormalImage = value;
    if (m_currentDeleteImage.IsEmpty()) m_currentDeleteImage = m_deleteNormalImage;
  } else if (EqualsNoCase(name, "deletehotimage")) {
    m_deleteHotImage = value;
  } else {
    PictureButtonBase::SetAttribute(name, value);
  }
}

// The picture over the button's own images, then the delete icon while hot.
void CHandImgButtonUI::PaintStatusImage(HDC hDC) {
  PictureButtonBase::PaintStatusImage(hDC);
  if (!hDC) return;
  DrawHandImage(hDC, this, m_handImage);
  if ((m_uButtonState & UISTATE_HOT) && !m_deleteIconHidden && !m_currentDeleteImage.IsEmpty())
    CRenderEngine::DrawImageString(hDC, m_pManager, GetDeleteRect(), hDC->rcPaint,
                                   m_currentDeleteImage.GetData());
}

}  // namespace DuiLib
