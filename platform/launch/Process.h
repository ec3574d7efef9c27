#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/UniqueFd.h"

namespace platform {

class Event;

// What to start: the program file as an open descriptor (started with
// fexecve, so what runs is exactly what was opened and checked) or, when the
// descriptor is -1, as a path. No shell takes part; argv[0] is `name`.
struct ProcessStart {
  int executableFd = -1;
  std::string path;
  std::string name;                 // argv[0]; the path's last part when empty
  std::vector<std::string> args;    // after argv[0]
  std::string workingFolder;        // empty: ours
};

// A started child process, held by its pidfd. It gets none of our
// descriptors. A Process that is dropped before its child ended leaves the
// child running; the child is reaped later (by the next StartProcess or
// ReapFinishedProcesses), never killed.
class Process {
 public:
  Process() = default;
  Process(pid_t pid, UniqueFd pidfd) : pid_(pid), pidfd_(std::move(pidfd)) {}
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool valid() const { return pidfd_.valid(); }
  pid_t pid() const { return pid_; }

  // Waits for the child to end and returns its wait status (as waitpid gives
  // it), or none when the stop event was set first: the child then runs on.
  std::optional<int> Wait(Event& stop);

 private:
  void Release();

  pid_t pid_ = -1;
  UniqueFd pidfd_;
};

// Starts the program. None, with a trace line, when it could not be started
// (the exec's error is reported back before this returns).
std::optional<Process> StartProcess(const ProcessStart& start);

// Starts the program detached: in a session of its own and adopted by init,
// so it outlives us and is never our zombie. False, with a trace line, when it
// could not be started (the exec's error is reported back before this returns).
bool StartDetachedProcess(const ProcessStart& start);

// Reaps children of dropped Process objects that have ended meanwhile.
void ReapFinishedProcesses();

}  // namespace platform
