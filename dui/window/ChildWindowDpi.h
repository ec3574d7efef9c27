#pragma once

#include <string_view>

namespace DuiLib {

// The DPI a child window takes when its opener asks for `dpi`: 48, 72, 96,
// 120, 144, 168 and 192 stand; any other value writes `errorTrace` and gives 96.
int ChildWindowDpi(int dpi, std::string_view errorTrace);

}  // namespace DuiLib
