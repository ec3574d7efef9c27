#pragma once

#include "dui/window/IWindowHost.h"

// How the main window creates its modal child windows: popup, visible, tool window.
inline constexpr DWORD kChildStyle = DuiLib::WS_POPUP | DuiLib::WS_VISIBLE;
inline constexpr DWORD kChildExStyle = DuiLib::WS_EX_TOOLWINDOW;

// Holds a child window's handle in the main window while the opener runs,
// and clears it when the opener leaves, however it leaves.
class OpenChild {
 public:
  OpenChild(HWND& slot, HWND hwnd) : slot_(slot) { slot_ = hwnd; }
  ~OpenChild() { slot_ = nullptr; }
  OpenChild(const OpenChild&) = delete;
  OpenChild& operator=(const OpenChild&) = delete;

 private:
  HWND& slot_;
};
