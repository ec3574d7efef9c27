// A flood of game messages over the session bus against the running program:
// N calls of PostMessage alternating Game_Start(0, 3) and Game_Kill(1, 5),
// each waiting for its answer. Prints the wall time per call, the UI thread's
// CPU time per call (from its schedstat, which counts nanoseconds on a core)
// and the profile files written meanwhile (renames onto *.Json seen by
// inotify), with the most writes of one file within any second, counted by
// their beginning (the temporary made) and by their end (the rename): the
// disk's flush time varies, so ends may lie closer together than beginnings.
//   bench_game_flood PROGRAM [calls, default 1000]
// Needs a session bus and a display: tools/xvfb_run.sh dbus-run-session --
// build/bench/bench_game_flood build/tq580 1000. The data folder lies under
// /var/tmp (a disk, so saves flush for real) unless TQ580_BENCH_DIR names
// another parent folder.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Nanoseconds the thread tid of pid spent on a core.
uint64_t ThreadCpuNs(pid_t pid, pid_t tid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
  uint64_t ns = 0;
  in >> ns;
  return ns;
}

// Watches every folder below root for renames onto *.Json, on a thread of its
// own so each rename is stamped when it happens.
class WriteCounter {
 public:
  explicit WriteCounter(const fs::path& root) : fd_(inotify_init1(IN_NONBLOCK)) {
    std::error_code error;
    Watch(root);
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
      if (it->is_directory()) Watch(it->path());
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, 20) > 0) Drain();
      }
      Drain();
    });
  }
  ~WriteCounter() {
    Stop();
    close(fd_);
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // After Stop.
  const std::map<std::string, std::vector<double>>& Writes() const { return writes_; }
  const std::map<std::string, std::vector<double>>& Starts() const { return starts_; }

 private:
  void Drain() {
    alignas(inotify_event) char buffer[65536];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return;
      const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = event->len ? event->name : "";
        if ((event->mask & IN_MOVED_TO) && name.ends_with(".Json"))
          writes_[folders_[event->wd] + "/" + name].push_back(now);
        // A write begins with its temporary, .<name>.XXXXXX.
        if ((event->mask & IN_CREATE) && name.size() > 8 && name[0] == '.' &&
            name.compare(name.size() - 12, 5, ".Json") == 0)
          starts_[folders_[event->wd] + "/" + name.substr(1, name.size() - 8)].push_back(now);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }
  void Watch(const fs::path& folder) {
    // The temporary's IN_MOVED_FROM lies between two renames onto one name, so
    // the kernel never folds them into one event.
    const int wd = inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO);
    if (wd >= 0) folders_[wd] = folder.filename().string();
  }
  int fd_;
  std::map<int, std::string> folders_;
  std::map<std::string, std::vector<double>> writes_;
  std::map<std::string, std::vector<double>> starts_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

size_t MostWithinOneSecond(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  size_t most = 0;
  for (size_t first = 0, last = 0; last < times.size(); ++last) {
    while (times[last] - times[first] >= 1.0) ++first;
    most = std::max(most, last - first + 1);
  }
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_game_flood PROGRAM [calls]\n");
    return 2;
  }
  const int calls = argc > 2 ? std::max(2, std::atoi(argv[2])) : 1000;
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "bench_game_flood: no session bus (run under dbus-run-session)\n");
    return 1;
  }
  const char* parent = std::getenv("TQ580_BENCH_DIR");
  std::string folder = std::string(parent && *parent ? parent : "/var/tmp") + "/tq580-flood-XXXXXX";
  if (!mkdtemp(folder.data())) return 1;

  const pid_t program = fork();
  if (program == 0) {
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("TQ580_SIMULATE", "all", 1);
    unsetenv("TQ580_TRACE");
    char* const arguments[] = {argv[1], nullptr};
    execv(argv[1], arguments);
    _exit(127);
  }
  // Running with its bus name, then its devices connected and profiles loaded.
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!bus.interface()->isServiceRegistered("org.tq580.TQ580")) {
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "bench_game_flood: the program did not take its bus name\n");
      kill(program, SIGKILL);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::seconds(5));

  WriteCounter counter(folder + "/data/TQ580");
  const uint64_t cpuBefore = ThreadCpuNs(program, program);
  std::vector<double> latencies;
  latencies.reserve(static_cast<size_t>(calls));
  const auto start = Clock::now();
  for (int i = 0; i < calls; ++i) {
    const bool kill = i % 2 != 0;
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.tq580.TQ580", "/org/tq580/TQ580", "org.tq580.TQ580.Messages", "PostMessage");
    call << QString(kill ? "Game_Kill" : "Game_Start") << qulonglong(kill ? 1 : 0)
         << qlonglong(kill ? 5 : 3);
    const auto sent = Clock::now();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 60000);
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    if (reply.type() != QDBusMessage::ReplyMessage) {
      std::fprintf(stderr, "bench_game_flood: call %d failed: %s\n", i,
                   reply.errorMessage().toUtf8().constData());
      break;
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  // What the calls queued is handled and written before the UI thread's time is read.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  counter.Stop();
  const uint64_t cpu = ThreadCpuNs(program, program) - cpuBefore;

  std::sort(latencies.begin(), latencies.end());
  const size_t n = latencies.size();
  std::printf("calls %zu, wall %.3f s (%.1f us per call, p50 %.0f us, p99 %.0f us)\n", n, wall,
              wall * 1e6 / static_cast<double>(n), latencies[n / 2], latencies[n * 99 / 100]);
  std::printf("UI thread CPU %.1f ms in all, %.1f us per call\n", static_cast<double>(cpu) / 1e6,
              static_cast<double>(cpu) / 1e3 / static_cast<double>(n));
  size_t total = 0;
  for (const auto& [file, times] : counter.Writes()) {
    total += times.size();
    const auto started = counter.Starts().find(file);
    std::printf("  %s: %zu writes; most within one second: %zu begun, %zu renamed into place\n",
                file.c_str(), times.size(),
                started == counter.Starts().end() ? size_t{0} : MostWithinOneSecond(started->second),
                MostWithinOneSecond(times));
    if (std::getenv("TQ580_BENCH_VERBOSE"))
      for (size_t i = 1; i < started->second.size(); ++i) std::printf(" +%.0f", (started->second[i] - started->second[i - 1]) * 1e3);
  }
  std::printf("profile files written: %zu\n", total);

  kill(program, SIGTERM);
  int status = 0;
  waitpid(program, &status, 0);
  std::error_code error;
  fs::remove_all(folder, error);
  return 0;
}
