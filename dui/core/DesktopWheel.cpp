#include "dui/core/DesktopWheel.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace DuiLib {

int DesktopWheelRows() {
  constexpr int kDesktopDefault = 3;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kDesktopDefault;
  const int rows = QGuiApplication::styleHints()->wheelScrollLines();
  return rows > 0 ? rows : kDesktopDefault;
}

}  // namespace DuiLib
