#include <gmock/gmock.h>

#include <QApplication>

#include <cstdlib>

#include "dui/window/CQtWindowHost.h"

// Panel windows run offscreen on this main thread, with the widgets
// application the program creates and real Qt windows.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();
  return RUN_ALL_TESTS();
}
