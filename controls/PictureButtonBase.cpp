#include "controls/PictureButtonBase.h"

#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {

void PictureButtonBase::DoEvent(TEventUI& event) {
  const bool enter = event.Type == UIEVENT_MOUSEENTER;
  const bool heard = (enter || event.Type == UIEVENT_MOUSELEAVE) && IsMouseEnabled() && IsEnabled();
  CButtonUI::DoEvent(event);
  if (heard) Notify(enter ? DUI_MSGTYPE_MOUSEENTER : DUI_MSGTYPE_MOUSELEAVE);
}

bool PictureButtonBase::EndPress() {
  if (!(m_uButtonState & UISTATE_CAPTURED)) return false;
  m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
  if (m_pManager && m_pManager->GetCapture() == this) m_pManager->ReleaseCapture();
  Invalidate();
  return true;
}

}  // namespace DuiLib
