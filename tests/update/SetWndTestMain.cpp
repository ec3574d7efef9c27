#include <gmock/gmock.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "dui/window/CQtWindowHost.h"
#include "platform/launch/Launch.h"
#include "tests/platform/support/ChildProcess.h"

// The settings window runs on the platform message loop of this main thread,
// in real (offscreen) Qt windows, against the loopback HTTPS server only.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY", "DBUS_SESSION_BUS_ADDRESS"})
    ::unsetenv(name);
  char home[] = "/tmp/tq580-setwnd-tests-XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
  // A private session bus: the updater reports over it, as to the program.
  auto daemonPath = platform::FindInPath("dbus-daemon");
  if (!daemonPath) return 1;
  testsupport::ChildProcess daemon({*daemonPath, "--session", "--nofork", "--print-address=1"});
  auto address = daemon.ReadLine();
  if (!address || address->empty()) return 1;
  setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();
  const int result = RUN_ALL_TESTS();
  std::error_code error;
  std::filesystem::remove_all(home, error);
  return result;
}
