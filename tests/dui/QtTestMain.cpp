#include <gmock/gmock.h>

#include <QApplication>

#include "dui/window/CQtWindowHost.h"

// Skin windows on Qt's offscreen platform: real windows, painting and input
// without a display. A QApplication, as the program has.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();
  return RUN_ALL_TESTS();
}
