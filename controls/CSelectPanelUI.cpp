#include "controls/CSelectPanelUI.h"

#include <algorithm>

#include "controls/CDeviceKeyButtonUI.h"
#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {

void* CSelectPanelUI::GetInterface(const CDuiString& name) {
  if (name == "SelectPanel") return this;
  return CVerticalLayoutUI::GetInterface(name);
}

bool CSelectPanelUI::HoldsCapture() const { return m_pManager && m_pManager->GetCapture() == this; }

void CSelectPanelUI::DoEvent(TEventUI& event) {
  CVerticalLayoutUI::DoEvent(event);
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        m_pressed = 1;
        m_captureDrag = false;
        m_start = event.ptMouse;
      }
      break;
    case UIEVENT_MOUSEMOVE:
      if (HoldsCapture()) {
        m_captureDrag = true;
        m_current = event.ptMouse;
        NeedUpdate();
      }
      if (m_pressed) m_dragging = true;
      if (m_dragging) {
        m_current = event.ptMouse;
        m_selection = {std::min(m_start.x, m_current.x), std::min(m_start.y, m_current.y),
                       std::max(m_start.x, m_current.x), std::max(m_start.y, m_current.y)};
        NeedUpdate();
      }
      break;
    case UIEVENT_BUTTONUP:
      // The engine may already have ended the capture when the release comes.
      if (m_captureDrag || HoldsCapture()) {
        if (HoldsCapture()) m_pManager->ReleaseCapture();
        m_pressed = 0;
        m_dragging = false;
        m_captureDrag = false;
      }
      m_pressed = 0;
      if (m_dragging) FinishDrag();
      break;
    default:
      break;
  }
}

void CSelectPanelUI::FinishDrag() {
  m_dragging = false;
  m_start = m_current;
  for (CControlUI* child : m_items) {
    if (CDuiString(child->GetClass()) != "DeviceKeyButton") continue;
    auto* key = static_cast<CDeviceKeyButtonUI*>(child->GetInterface("DeviceKeyButton"));
    if (key) key->SetMarqueeSelected(child->GetPos().Intersects(m_selection) ? 1 : 0);
  }
  NeedUpdate();
  Notify("click_select_end");
}

}  // namespace DuiLib
