#pragma once

#include "dui/window/CWindowWnd.h"

inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_ESCAPE = 0x1B;

namespace DuiLib {

// The engine's default reaction to Enter and Escape in a skin window: Escape
// closes it with 0; Enter is left to the window.
LRESULT ResponseDefaultKeyEvent(CWindowWnd& window, WPARAM key, bool& bHandled);

}  // namespace DuiLib
