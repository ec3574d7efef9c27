#pragma once

#include "dui/core/CControlUI.h"
#include "dui/window/WindowImplBase.h"

namespace DuiLib {

// The system commands of a child skin window: SC_CLOSE (the window manager's
// close, Alt+F4) closes the child as its own close button does, never the
// program; the others run as the base window runs them, and when they change the maximized state the maximize and
// restore buttons (either may be null) follow the real state.
LRESULT ResponseChildSysCommand(WindowImplBase& window, CControlUI* maxButton,
                                CControlUI* restoreButton, UINT uMsg, WPARAM wParam,
                                LPARAM lParam, BOOL& bHandled);

}  // namespace DuiLib
