#include <gmock/gmock.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>

#include "dui/window/CQtWindowHost.h"
#include "platform/launch/Launch.h"
#include "tests/platform/support/ChildProcess.h"

// The shell's bus tests run against a private session bus daemon of their
// own, started before the application object so that Qt's session bus is
// this one.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto daemon_path = platform::FindInPath("dbus-daemon");
  if (!daemon_path) {
    std::fprintf(stderr, "dbus-daemon is not installed\n");
    return 1;
  }
  testsupport::ChildProcess daemon({*daemon_path, "--session", "--nofork", "--print-address=1"});
  auto address = daemon.ReadLine();
  if (!address || address->empty()) {
    std::fprintf(stderr, "dbus-daemon gave no address\n");
    return 1;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();
  return RUN_ALL_TESTS();
}
