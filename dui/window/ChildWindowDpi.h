#pragma once

#include <string_view>

#include "dui/window/WindowImplBase.h"

namespace DuiLib {

// The DPI a child window takes when its opener asks for `dpi`: 48, 72, 96,
// 120, 144, 168 and 192 stand; any other value writes `errorTrace` and gives 96.
int ChildWindowDpi(int dpi, std::string_view errorTrace);

// A WM_DPICHANGED for a skin window that keeps its place: its paint manager
// takes the new DPI (low word of wParam) and the suggested rectangle's size
// (lParam, may be null), and the layout is redone.
void ApplyDpiChange(WindowImplBase& window, WPARAM wParam, LPARAM lParam);

}  // namespace DuiLib
