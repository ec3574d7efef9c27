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

#include "platform/sync/Event.h"
#include "platform/trace/DebugOutput.h"

extern char** environ;

namespace platform {
namespace {

std::mutex g_orphansLock;
std::vector<int> g_orphans;  // pidfds of children nobody waits for any more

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
[[noreturn]] void ExecChild(int executableFd, const char* path, char* const* argv, int folderFd,
                            int reportFd) {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &defaults, nullptr);
  int error = 0;
  if (folderFd >= 0 && ::fchdir(folderFd) != 0) {
    error = errno;
  } else {
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    if (executableFd >= 0) {
      ::fexecve(executableFd, argv, environ);
    } else {
      ::execve(path, argv, environ);
    }
    error = errno;
  }
  ssize_t ignored = ::write(reportFd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

Process::~Process() { Release(); }

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Release();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
  }
  return *this;
}

void Process::Release() {
  if (pidfd_ < 0) return;
  if (ReapIfEnded(pidfd_, nullptr)) {
    ::close(pidfd_);
  } else {
    std::lock_guard guard(g_orphansLock);
    g_orphans.push_back(pidfd_);
  }
  pidfd_ = -1;
  pid_ = -1;
}

std::optional<int> Process::Wait(Event& stop) {
  if (pidfd_ < 0) return std::nullopt;
  while (true) {
    int status = 0;
    if (ReapIfEnded(pidfd_, &status)) {
      ::close(pidfd_);
      pidfd_ = -1;
      pid_ = -1;
      return status;
    }
    if (stop.IsSet()) return std::nullopt;
    pollfd fds[2] = {{pidfd_, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
      DebugOutput(std::string("process: wait failed: ") + strerror(errno) + "\n");
      return std::nullopt;
    }
  }
}

void ReapFinishedProcesses() {
  std::lock_guard guard(g_orphansLock);
  for (auto it = g_orphans.begin(); it != g_orphans.end();) {
    if (ReapIfEnded(*it, nullptr)) {
      ::close(*it);
      it = g_orphans.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<Process> StartProcess(const ProcessStart& start) {
  ReapFinishedProcesses();
  const std::string shown = !start.name.empty() ? start.name
                            : start.path.find('/') != std::string::npos
                                ? start.path.substr(start.path.rfind('/') + 1)
                                : start.path;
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

  int folderFd = -1;
  if (!start.workingFolder.empty()) {
    folderFd = ::open(start.workingFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
      DebugOutput("process: cannot enter " + start.workingFolder + ": " + strerror(errno) + "\n");
      return std::nullopt;
    }
  }
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    DebugOutput(std::string("process: pipe failed: ") + strerror(errno) + "\n");
    if (folderFd >= 0) ::close(folderFd);
    return std::nullopt;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    ExecChild(start.executableFd, start.path.c_str(), argv.data(), folderFd, report[1]);
  }
  const int forkError = errno;
  ::close(report[1]);
  if (folderFd >= 0) ::close(folderFd);
  if (pid < 0) {
    ::close(report[0]);
    DebugOutput("process: cannot start " + shown + ": " + strerror(forkError) + "\n");
    return std::nullopt;
  }
  // The child is ours and not reaped yet, so its pid cannot be reused here.
  const int pidfd = OpenPidfd(pid);
  const int pidfdError = errno;
  int execError = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (pidfd >= 0) ::close(pidfd);
    DebugOutput("process: cannot execute " + shown + ": " + strerror(execError) + "\n");
    return std::nullopt;
  }
  if (pidfd < 0) {
    // It runs, but cannot be waited for without blocking on it.
    DebugOutput("process: started " + shown + " but cannot watch it: " + strerror(pidfdError) +
                "\n");
    return std::nullopt;
  }
  return Process(pid, pidfd);
}

}  // namespace platform
