#pragma once

#include <memory>

namespace platform {

// The process's one application object (a widgets application, which the file
// dialogs need). It must exist before any window, bus or timer is used and lives
// until the program returns. The UI thread is the thread that creates it.
// Without a display to connect to, it ends the process with one line that
// says what to set (or to use xvfb-run) and status 1.
class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
