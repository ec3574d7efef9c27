#pragma once

#include "dui/core/CPaintManagerUI.h"
#include "dui/window/CWindowWnd.h"

namespace DuiLib {

class CComboUI;
class CVerticalLayoutUI;

// The drop-down of a combo: a popup under the combo (above it when the screen
// has no room below) that shows the combo's items while open. The items stay
// the combo's; the popup lends them its paint manager and gives them back
// when it closes. An item click, Escape, an outside click or focus loss close
// it; it deletes itself.
class CComboWnd : public CWindowWnd, public INotifyUI {
 public:
  // Opens the drop-down of a combo in a window; null when it cannot.
  static CComboWnd* Open(CComboUI* owner);
  // Where a drop-down of this size goes for a combo at anchor (screen pixels).
  static RECT CalcDropRect(RECT anchor, SIZE size, RECT workArea);

  LPCTSTR GetWindowClassName() const override { return "ComboWnd"; }
  CPaintManagerUI* GetPaintManagerUI() override { return &m_pm; }
  void Notify(TNotifyUI& msg) override;
  // Scrolls the list one line up or down.
  void Scroll(bool up);
  // Hands the items back now and closes (the combo is changing or going).
  void Release();

 protected:
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  explicit CComboWnd(CComboUI* owner) : m_pOwner(owner) {}
  bool Build();
  void ReturnItems();

  CComboUI* m_pOwner;
  CPaintManagerUI m_pm;
  CVerticalLayoutUI* m_pLayout = nullptr;
  bool* m_pFinished = nullptr;
};

}  // namespace DuiLib
