#include <gmock/gmock.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <cstdio>

#include "platform/launch/Launch.h"
#include "tests/platform/support/ChildProcess.h"

// The bus suite runs against a private session bus daemon of its own, started
// before the application object so that Qt's session bus is this one.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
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
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
