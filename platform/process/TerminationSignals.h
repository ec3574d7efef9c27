#pragma once

#include <memory>

namespace platform {

// While it lives, SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C, a
// closed terminal) end the program the way its Exit command does: the main
// message loop is asked to quit on the UI thread, so windows close and
// waiting saves reach their files. A second signal of the same kind ends
// the process at once. Make it on the UI thread after the application object.
class TerminationSignalWatch {
 public:
  TerminationSignalWatch();
  ~TerminationSignalWatch();  // restores the signals' earlier handling
  TerminationSignalWatch(const TerminationSignalWatch&) = delete;
  TerminationSignalWatch& operator=(const TerminationSignalWatch&) = delete;

  bool watching() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
