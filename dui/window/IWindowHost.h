#pragma once

#include <functional>
#include <memory>

#include "dui/core/UIDefs.h"

namespace DuiLib {

class CWindowWnd;

// Window style bits the program passes to Create.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// The system window behind a skin window. The drawing layer gives a Qt
// window; tests and headless runs use CHeadlessWindowHost.
class IWindowHost {
 public:
  virtual ~IWindowHost() = default;
  virtual void Show(bool show, bool takeFocus) = 0;
  virtual bool IsShown() const = 0;
  virtual void Minimize() = 0;
  virtual void Maximize() = 0;
  virtual void Restore() = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsMaximized() const = 0;
  virtual SIZE GetClientSize() const = 0;
  virtual void SetClientSize(SIZE size) = 0;
  virtual void Center() = 0;
  // The platform window is going away.
  virtual void Destroy() = 0;
  // Style bits and owner, before the window is first shown.
  virtual void SetStyle(DWORD /*style*/, DWORD /*exStyle*/, HWND /*owner*/) {}
  // A popup (menu, drop-down): closed by an outside click or focus loss.
  virtual void SetPopup(bool /*popup*/) {}
  // The window's layout is built: paint, input and DPI may start.
  virtual void OnCreated() {}
  // While modal, every other skin window ignores input.
  virtual void SetModal(bool /*modal*/) {}
  // Places the window's top left at a screen point (logical pixels).
  virtual void MoveTo(POINT /*topLeft*/) {}
  // The window's outer rectangle on the screen, and the screen's free area.
  virtual RECT GetScreenRect() const { return {}; }
  virtual RECT GetWorkArea() const { return {0, 0, 1920, 1080}; }
  virtual void SetIcon(UINT /*resourceId*/) {}
  // The title the desktop shows (task bar, window switcher).
  virtual void SetTitle(const std::string& /*title*/) {}
  virtual void BringToFront() {}
  // Shows this window over rc (the other window's layout units) of another
  // window, inside it when child, without activating it; or hides it.
  virtual void PlaceInside(IWindowHost* /*other*/, const RECT& /*rc*/, bool /*child*/,
                           bool /*show*/) {}
};

// Makes the host of each new window; the window layer installs its own.
using WindowHostFactory =
    std::function<std::unique_ptr<IWindowHost>(CWindowWnd* window, HWND hwnd)>;
WindowHostFactory SetWindowHostFactory(WindowHostFactory factory);
std::unique_ptr<IWindowHost> CreateWindowHost(CWindowWnd* window, HWND hwnd);

// A window without a display: it keeps its state for tests to read.
class CHeadlessWindowHost : public IWindowHost {
 public:
  void Show(bool show, bool) override { m_bShown = show; }
  bool IsShown() const override { return m_bShown; }
  void Minimize() override {
    m_bMinimized = true;
    m_bMaximized = false;
  }
  void Maximize() override {
    m_bMaximized = true;
    m_bMinimized = false;
  }
  void Restore() override { m_bMaximized = m_bMinimized = false; }
  bool IsMinimized() const override { return m_bMinimized; }
  bool IsMaximized() const override { return m_bMaximized; }
  SIZE GetClientSize() const override { return m_size; }
  void SetClientSize(SIZE size) override { m_size = size; }
  void Center() override { m_bCentered = true; }
  bool IsCentered() const { return m_bCentered; }
  void Destroy() override {
    m_bShown = false;
    m_bDestroyed = true;
  }
  bool IsDestroyed() const { return m_bDestroyed; }

 private:
  bool m_bShown = false;
  bool m_bMinimized = false;
  bool m_bMaximized = false;
  bool m_bCentered = false;
  bool m_bDestroyed = false;
  SIZE m_size;
};

}  // namespace DuiLib
