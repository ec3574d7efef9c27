#pragma once

#include <memory>

namespace platform {

// The process's one application object (a widgets application, which the tray
// icon needs). It must exist before any window, bus or timer is used and lives
// until the program returns. The UI thread is the thread that creates it.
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
