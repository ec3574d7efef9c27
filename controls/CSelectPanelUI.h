#pragma once

#include "dui/layout/CVerticalLayoutUI.h"

namespace DuiLib {

// The device picture that holds the key buttons. Dragging over it marks every
// key button the dragged rectangle touches and raises "click_select_end".
class CSelectPanelUI : public CVerticalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return "SelectPanel"; }
  void* GetInterface(const CDuiString& name) override;
  void DoEvent(TEventUI& event) override;

  const RECT& GetSelectionRect() const { return m_selection; }

 private:
  bool HoldsCapture() const;
  void FinishDrag();

  int m_pressed = 0;
  bool m_dragging = false;
  // The layout's own drag (a separator) had the capture during this press.
  bool m_captureDrag = false;
  POINT m_start;
  POINT m_current;
  RECT m_selection;
};

}  // namespace DuiLib
