#include <gmock/gmock.h>

#include <QApplication>

#include <cstdlib>

#include "dui/window/CQtWindowHost.h"

// The shell's windows run on the platform message loop of this main thread,
// with the widgets application the program itself creates.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // Listing the tests runs without the suite's environment: still no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();  // real Qt windows, as the program has
  return RUN_ALL_TESTS();
}
