#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A program the test starts with pipes on its standard input and output.
// The destructor kills and reaps it if the test did not.
class ChildProcess {
 public:
  // argv[0] is the program's path; extra "NAME=value" entries join the
  // environment (an entry "NAME" alone removes the variable). With
  // errorsToo, standard error joins the output.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {}, bool errorsToo = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // One line of output without its line end; none at end of output or after the time-out.
  std::optional<std::string> ReadLine(int timeout_ms = 10000);
  // Writes the text whole to the program's standard input.
  bool Write(const std::string& text);
  void CloseInput();
  void Kill(int signal);
  // The exit status, or none when it has not ended within the time-out.
  std::optional<int> Wait(int timeout_ms = 10000);

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffered_;
  std::optional<int> status_;
};

}  // namespace testsupport
