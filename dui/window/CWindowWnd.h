#pragma once

#include <map>
#include <memory>

#include "dui/core/UIDefs.h"
#include "dui/core/UIScheduler.h"
#include "dui/window/IWindowHost.h"
#include "platform/message/WindowMessages.h"

namespace DuiLib {

inline constexpr UINT IDOK = 1;
inline constexpr UINT CS_DBLCLKS = 0x0008;
// Window styles callers pass to Create; the window layer reads what it needs.
inline constexpr DWORD UI_WNDSTYLE_FRAME = 0x16CF0000;
inline constexpr DWORD UI_WNDSTYLE_DIALOG = 0x16C80000;
inline constexpr DWORD UI_WNDSTYLE_CHILD = 0x56000000;
inline constexpr DWORD UI_WNDSTYLE_EX_FRAME = 0x00000100;
inline constexpr DWORD UI_WNDSTYLE_EX_DIALOG = 0x00000081;
inline constexpr UINT IDCANCEL = 2;

// A top-level skin window: a platform window handle whose messages reach
// HandleMessage, a host that shows it, a modal loop and window timers (ids
// separate from control timers). UI thread only.
class CWindowWnd {
 public:
  CWindowWnd();
  virtual ~CWindowWnd();

  HWND GetHWND() const { return m_hWnd; }
  // The skin window behind a handle, or null.
  static CWindowWnd* FromHandle(HWND hwnd);
  IWindowHost* GetHost() const { return m_host.get(); }
  virtual LPCTSTR GetWindowClassName() const = 0;
  virtual UINT GetClassStyle() const { return 0; }

  // Creates the host and delivers WM_CREATE. Returns the handle, or null.
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle = 0, DWORD dwExStyle = 0, int x = 0,
              int y = 0, int cx = 0, int cy = 0);
  HWND CreateDuiWindow(HWND hwndParent, LPCTSTR pstrWindowName, DWORD dwStyle = 0,
                       DWORD dwExStyle = 0) {
    return Create(hwndParent, pstrWindowName, dwStyle, dwExStyle);
  }
  virtual void ShowWindow(bool bShow = true, bool bTakeFocus = true);
  // Shows the window and runs its modal loop; returns the value given to Close.
  UINT ShowModal();
  // Asks the window to close (WM_CLOSE, delivered from the queue).
  void Close(UINT nRet = IDOK);
  void CenterWindow();
  void SetIcon(UINT nRes);
  // The window's title, for the desktop and for the handle.
  void SetWindowTitle(const std::string& title);
  bool IsWindowVisible() const;

  // Window timers, delivered as WM_TIMER with the id.
  bool SetTimer(UINT id, UINT elapse);
  bool KillTimer(UINT id);

  // The skin tree the window paints, when it has one.
  virtual class CPaintManagerUI* GetPaintManagerUI() { return nullptr; }
  // Raised over other windows and given the focus.
  void BringToFront();

  LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
  bool PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // After the window is destroyed; windows that own themselves delete here.
  virtual void OnFinalMessage(HWND hWnd);
  // Ends a modal loop with the close code, hides and destroys the window (the
  // default answer to WM_CLOSE).
  void DestroyWindow();

  HWND m_hWnd = nullptr;
  UINT m_nCloseCode = IDOK;

 private:
  std::unique_ptr<IWindowHost> m_host;
  // Reset when the object goes, so late messages find nothing to call.
  std::shared_ptr<CWindowWnd*> m_self;
};

// A point of a skin window's client area (layout units) as a screen point in
// logical pixels; false when the handle is no live skin window.
bool ClientToScreen(HWND hwnd, POINT& point);

}  // namespace DuiLib
