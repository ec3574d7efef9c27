#include <gmock/gmock.h>

#include <QApplication>

#include "dui/window/CQtWindowHost.h"

// Painting on Qt's offscreen platform: a GUI application for fonts and
// windows, and skin windows as Qt windows.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();
  return RUN_ALL_TESTS();
}
