#pragma once

#include <functional>

#include "dui/core/CControlUI.h"

namespace DuiLib {

// Moves, sizes and shows a hosted window; by default the skin window's host
// does it. The rectangle is in the paint window's client coordinates; child
// tells whether the hosted window is owned by the paint window (else it is
// offset by the paint window's screen position). Never activates the window.
using HostedWindowPlacer =
    std::function<void(HWND window, HWND paintWindow, const RECT& rc, bool child, bool show)>;
// Returns the previous placer.
HostedWindowPlacer SetHostedWindowPlacer(HostedWindowPlacer placer);

// Hosts a window of another part of the program inside the skin tree: the
// window follows the control's rectangle and visibility.
class CWndUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return "Wnd"; }
  void* GetInterface(const CDuiString& name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;

  bool Attach(HWND window);
  HWND Detach();
  HWND GetHWND() const { return m_hwnd; }

 private:
  void Place();

  HWND m_hwnd = nullptr;
};

}  // namespace DuiLib
