#include "sim/HotplugCommandFile.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/trace/DebugOutput.h"
#include "sim/StateFolder.h"

namespace sim {
namespace {

constexpr const char* kCommandName = "hotplug";
// A command file is a few short lines; more is not read.
constexpr size_t kMaxCommandBytes = 64 * 1024;
constexpr size_t kMaxLineBytes = 200;

// Up to limit bytes of fd into text; false when more was there.
bool ReadBounded(int fd, size_t limit, std::string& text) {
  text.resize(limit + 1);
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t now = ::read(fd, text.data() + got, text.size() - got);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) break;
    got += static_cast<size_t>(now);
  }
  text.resize(std::min(got, limit));
  return got <= limit;
}

}  // namespace

std::optional<HotplugCommand> ParseHotplugCommand(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view verb = line.substr(0, space);
  HotplugCommand command;
  if (verb == "unplug") {
    command.plug = false;
  } else if (verb == "replug" || verb == "plug") {
    command.plug = true;
  } else {
    return std::nullopt;
  }
  const std::optional<SimulatedKind> kind = SimulatedKindNamed(line.substr(space + 1));
  if (!kind) return std::nullopt;
  command.kind = *kind;
  return command;
}

HotplugCommandFile::HotplugCommandFile(std::string folder, Apply apply)
    : folder_(std::move(folder)), apply_(std::move(apply)) {
  notify_.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  stop_.reset(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!notify_.valid() || !stop_.valid() ||
      inotify_add_watch(notify_.get(), folder_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    DebugOutput("simulated hot-plug: cannot watch " + folder_ + "\n");
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

HotplugCommandFile::~HotplugCommandFile() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(stop_.get(), &one, sizeof one);
    thread_.join();
  }
}

void HotplugCommandFile::Run() {
  TakeCommands();  // a file written before the program started
  for (;;) {
    pollfd fds[2] = {{stop_.get(), POLLIN, 0}, {notify_.get(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[0].revents != 0) return;
    alignas(inotify_event) char buffer[4096];
    bool ours = false;
    for (ssize_t got; (got = read(notify_.get(), buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::string_view(event->name) == kCommandName) ours = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (ours) TakeCommands();
  }
}

void HotplugCommandFile::TakeCommands() {
  // Only a regular file is taken: a link, a pipe or a folder in its place is
  // the user's and stays where it is.
  const std::string path = folder_ + kCommandName;
  if (!OpenStateFile(path, O_RDONLY).valid()) return;
  // Renamed away first, so a script's next file is never mistaken for this one.
  const std::string taken = path + ".taken";
  if (std::rename(path.c_str(), taken.c_str()) != 0) return;
  const platform::UniqueFd in = OpenStateFile(taken, O_RDONLY);
  if (!in.valid()) return;  // something else slipped in under the name: left as it is
  std::string text;
  const bool whole = ReadBounded(in.get(), kMaxCommandBytes, text);
  if (!whole) {
    DebugOutput("simulated hot-plug: " + path + " is larger than " +
                std::to_string(kMaxCommandBytes) + " bytes: only its start is taken\n");
  }
  std::string done;
  for (std::string_view rest = text; !rest.empty();) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    if (line.size() > kMaxLineBytes) line = line.substr(0, kMaxLineBytes);
    const std::optional<HotplugCommand> command = ParseHotplugCommand(line);
    if (command) apply_(*command);
    DebugOutput("simulated hot-plug: " + std::string(line) + (command ? "\n" : " (unknown)\n"));
    done += std::string(line) + (command ? " done\n" : " unknown\n");
  }
  ::unlink(taken.c_str());
  AppendOnlyFile log;
  if (log.Open(folder_ + kCommandName + ".done", AppendOnlyFile::Start::Kept)) log.Append(done);
}

}  // namespace sim
