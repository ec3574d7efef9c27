#include "platform/process/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/files/UniqueFd.h"
#include "platform/message/MessageLoop.h"
#include "platform/trace/DebugOutput.h"

namespace platform {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// Write end of the pipe the handler writes the signal number to; -1 when no
// watch lives. Only async-signal-safe calls happen in the handler.
volatile sig_atomic_t g_writeEnd = -1;

void OnSignal(int signal) {
  const int saved = errno;
  const int fd = g_writeEnd;
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  }
  errno = saved;
}

}  // namespace

struct TerminationSignalWatch::State {
  UniqueFd readEnd;
  UniqueFd writeEnd;
  std::array<struct sigaction, kSignals.size()> previous{};
  std::unique_ptr<QSocketNotifier> notifier;
  bool quitAsked = false;
};

TerminationSignalWatch::TerminationSignalWatch() : state_(std::make_unique<State>()) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    DebugOutput(std::string("termination signals not watched: ") + std::strerror(errno) + "\n");
    return;
  }
  state_->readEnd.reset(pipe[0]);
  state_->writeEnd.reset(pipe[1]);
  g_writeEnd = pipe[1];
  state_->notifier = std::make_unique<QSocketNotifier>(pipe[0], QSocketNotifier::Read);
  QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [state = state_.get()] {
    unsigned char number = 0;
    while (::read(state->readEnd.get(), &number, 1) == 1) {
      DebugOutput("signal " + std::to_string(number) + ": the program ends\n");
      if (!state->quitAsked) {
        state->quitAsked = true;
        ::PostQuitMessage(0);
      }
    }
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // The first signal asks for a clean end; the next one ends at once.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &state_->previous[i]);
}

TerminationSignalWatch::~TerminationSignalWatch() {
  if (!state_->readEnd.valid()) return;
  for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &state_->previous[i], nullptr);
  g_writeEnd = -1;
  state_->notifier.reset();
  state_->readEnd.reset();
  state_->writeEnd.reset();
}

bool TerminationSignalWatch::watching() const { return state_->readEnd.valid(); }

}  // namespace platform
