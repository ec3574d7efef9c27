#include "controls/CWndUI.h"

#include <mutex>
#include <utility>

#include "dui/core/CPaintManagerUI.h"
#include "dui/window/CWindowWnd.h"
#include "dui/window/IWindowHost.h"
#include "platform/message/Window.h"

namespace DuiLib {
namespace {

std::mutex placerMutex;
// Skin windows are placed by their hosts (a Qt window becomes a child window).
void PlaceSkinWindow(HWND window, HWND paintWindow, const RECT& rc, bool child, bool show) {
  CWindowWnd* hosted = CWindowWnd::FromHandle(window);
  if (!hosted || !hosted->GetHost()) return;
  CWindowWnd* outer = CWindowWnd::FromHandle(paintWindow);
  hosted->GetHost()->PlaceInside(outer ? outer->GetHost() : nullptr, rc, child, show);
}

HostedWindowPlacer& Placer() {
  static HostedWindowPlacer placer = PlaceSkinWindow;
  return placer;
}

}  // namespace

HostedWindowPlacer SetHostedWindowPlacer(HostedWindowPlacer placer) {
  std::lock_guard lock(placerMutex);
  return std::exchange(Placer(), std::move(placer));
}

void* CWndUI::GetInterface(const CDuiString& name) {
  if (name == "Wnd") return this;
  return CControlUI::GetInterface(name);
}

bool CWndUI::Attach(HWND window) {
  if (!IsWindow(window)) return false;
  m_hwnd = window;
  Place();
  return true;
}

HWND CWndUI::Detach() { return std::exchange(m_hwnd, nullptr); }

void CWndUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  Place();
}

void CWndUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  Place();
}

void CWndUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  Place();
}

void CWndUI::Place() {
  if (!IsWindow(m_hwnd)) return;
  HostedWindowPlacer placer;
  {
    std::lock_guard lock(placerMutex);
    placer = Placer();
  }
  if (!placer) return;
  const HWND paintWindow = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  const bool child = paintWindow && platform::GetWindowOwner(m_hwnd) == paintWindow;
  placer(m_hwnd, paintWindow, m_rcItem, child, IsVisible());
}

}  // namespace DuiLib
