#include <gmock/gmock.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dui/window/CQtWindowHost.h"
#include "platform/audio/FakeLoopbackSource.h"

// The shell's windows run on the platform message loop of this main thread,
// with the widgets application the program itself creates.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // Listing the tests runs without the suite's environment: still no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The windows keep settings, user data and simulated devices' memory: never
  // in the user's own folders.
  char home[] = "/tmp/tq580-app-tests-XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (std::string(home) + "/state").c_str(), 1);
  QApplication app(argc, argv);
  // Music capture of the windows finds no sound server unless a test gives one.
  platform::audio::FakeLoopbackSource noServer;
  noServer.SetAnswering(false);
  platform::audio::SetCurrentLoopbackSource(&noServer);
  DuiLib::CQtWindowHost::Install();  // real Qt windows, as the program has
  const int result = RUN_ALL_TESTS();
  platform::audio::SetCurrentLoopbackSource(nullptr);
  std::error_code error;
  std::filesystem::remove_all(home, error);
  return result;
}
