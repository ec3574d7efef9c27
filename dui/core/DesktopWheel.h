#pragma once

namespace DuiLib {

// How many rows a list moves per wheel notch, as the desktop is set (three
// when the toolkit is not running).
int DesktopWheelRows();

}  // namespace DuiLib
