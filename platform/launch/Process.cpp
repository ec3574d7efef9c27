#include "platform/launch/Process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files/UniqueFd.h"
#include "platform/sync/Event.h"
#include "platform/trace/DebugOutput.h"

extern char** environ;

namespace platform {
namespace {

std::mutex g_orphansLock;
std::vector<UniqueFd> g_orphans;  // pidfds of children nobody waits for any more

int OpenPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Reaps the child behind a pidfd if it has ended; true when it was reaped.
bool ReapIfEnded(int pidfd, int* status) {
  siginfo_t info{};
  if (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info,
               WEXITED | WNOHANG) != 0) {
    return errno == ECHILD;  // reaped elsewhere: nothing left to wait for
  }
  if (info.si_pid == 0) return false;
  if (status != nullptr) {
    *status = info.si_code == CLD_EXITED ? (info.si_status & 0xFF) << 8 : info.si_status & 0x7F;
  }
  return true;
}

// Only async-signal-safe calls between fork and exec: the parent has threads.
// A detached program runs in a session of its own, in a grandchild that init
// adopts at once, so it outlives us and never becomes our zombie.
[[noreturn]] void ExecChild(const ProcessStart& start, char* const* argv, int folderFd,
                            bool detached, int reportFd) {
  int error = 0;
  if (detached) {
    ::setsid();
    const pid_t program = ::fork();
    if (program < 0) {
      error = errno;
      ssize_t ignored = ::write(reportFd, &error, sizeof error);
      (void)ignored;
      ::_exit(1);
    }
    if (program > 0) ::_exit(0);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &defaults, nullptr);
  if (folderFd >= 0 && ::fchdir(folderFd) != 0) {
    error = errno;
  } else {
    // None of our descriptors (bus socket, instance lock, devices) reach the program.
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    if (start.executableFd >= 0) {
      ::fexecve(start.executableFd, argv, environ);
    } else {
      ::execve(start.path.c_str(), argv, environ);
    }
    error = errno;
  }
  ssize_t ignored = ::write(reportFd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

// The name a started program is traced by, and its argv[0].
std::string ShownName(const ProcessStart& start) {
  if (!start.name.empty()) return start.name;
  const size_t slash = start.path.rfind('/');
  return slash == std::string::npos ? start.path : start.path.substr(slash + 1);
}

// The child's exec error from the report pipe, or 0 when the exec succeeded
// (the pipe closed on it).
int ReadExecError(int reportFd) {
  int error = 0;
  ssize_t got;
  do {
    got = ::read(reportFd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

void WaitForChild(pid_t pid, int* status) {
  while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

struct Started {
  pid_t pid = -1;
  UniqueFd pidfd;  // attached children only
};

// Forks and execs the program; none, traced, when it could not be started.
std::optional<Started> Spawn(const ProcessStart& start, bool detached) {
  const std::string shown = ShownName(start);
  if (start.executableFd < 0 && start.path.empty()) {
    DebugOutput("process: nothing to start\n");
    return std::nullopt;
  }
  // Everything the child needs is built before fork.
  std::vector<std::string> strings;
  strings.push_back(shown);
  strings.insert(strings.end(), start.args.begin(), start.args.end());
  std::vector<char*> argv;
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  UniqueFd folder;
  if (!start.workingFolder.empty()) {
    folder.reset(::open(start.workingFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
      DebugOutput("process: cannot enter " + start.workingFolder + ": " + strerror(errno) + "\n");
      return std::nullopt;
    }
  }
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    DebugOutput(std::string("process: pipe failed: ") + strerror(errno) + "\n");
    return std::nullopt;
  }
  UniqueFd reportRead(report[0]);
  UniqueFd reportWrite(report[1]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    reportRead.reset();
    ExecChild(start, argv.data(), folder.get(), detached, reportWrite.get());
  }
  const int forkError = errno;
  reportWrite.reset();
  folder.reset();
  if (pid < 0) {
    DebugOutput("process: cannot start " + shown + ": " + strerror(forkError) + "\n");
    return std::nullopt;
  }
  Started started{pid, UniqueFd()};
  int middleStatus = 0;
  int pidfdError = 0;
  if (detached) {
    // The middle process ends right after its fork, so this wait is short.
    WaitForChild(pid, &middleStatus);
  } else {
    // The child is ours and not reaped yet, so its pid cannot be reused here.
    started.pidfd.reset(OpenPidfd(pid));
    pidfdError = errno;
  }
  const int execError = ReadExecError(reportRead.get());
  if (execError != 0) {
    if (!detached) WaitForChild(pid, nullptr);
    DebugOutput("process: cannot execute " + shown + ": " + strerror(execError) + "\n");
    return std::nullopt;
  }
  if (detached && (!WIFEXITED(middleStatus) || WEXITSTATUS(middleStatus) != 0)) {
    DebugOutput("process: cannot start " + shown + "\n");
    return std::nullopt;
  }
  if (!detached && !started.pidfd.valid()) {
    // It runs, but cannot be waited for without blocking on it.
    DebugOutput("process: started " + shown + " but cannot watch it: " + strerror(pidfdError) +
                "\n");
    return std::nullopt;
  }
  return started;
}

}  // namespace

Process::~Process() { Release(); }

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::move(other.pidfd_)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Release();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::move(other.pidfd_);
  }
  return *this;
}

void Process::Release() {
  if (!pidfd_.valid()) return;
  if (!ReapIfEnded(pidfd_.get(), nullptr)) {
    std::lock_guard guard(g_orphansLock);
    g_orphans.push_back(std::move(pidfd_));
  }
  pidfd_.reset();
  pid_ = -1;
}

std::optional<int> Process::Wait(Event& stop) {
  if (!pidfd_.valid()) return std::nullopt;
  while (true) {
    int status = 0;
    if (ReapIfEnded(pidfd_.get(), &status)) {
      pidfd_.reset();
      pid_ = -1;
      return status;
    }
    if (stop.IsSet()) return std::nullopt;
    pollfd fds[2] = {{pidfd_.get(), POLLIN, 0}, {stop.fd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
      DebugOutput(std::string("process: wait failed: ") + strerror(errno) + "\n");
      return std::nullopt;
    }
  }
}

void ReapFinishedProcesses() {
  std::lock_guard guard(g_orphansLock);
  std::erase_if(g_orphans, [](const UniqueFd& pidfd) { return ReapIfEnded(pidfd.get(), nullptr); });
}

std::optional<Process> StartProcess(const ProcessStart& start) {
  ReapFinishedProcesses();
  std::optional<Started> started = Spawn(start, false);
  if (!started) return std::nullopt;
  return Process(started->pid, std::move(started->pidfd));
}
bool StartDetachedProcess(const ProcessStart& start) { return Spawn(start, true).has_value(); }

}  // namespace platform
