#pragma once

#include <QIcon>

namespace DuiLib {

// The program's icon from the skin ("icons/app.svg" under the resource path),
// for every window and the tray. Null when the file is missing or cannot be
// drawn; that is traced once per resource path. UI thread only.
QIcon LoadAppIcon();

}  // namespace DuiLib
