// Start-up time of the whole program: from exec to its main window (titled "TQ580") being
// mapped on the X server, observed from outside as a MapNotify on the root window. Each run
// starts the program twice in a fresh data folder: a first start (the folder is created and
// filled), then, once the first has ended on SIGTERM, a start in the folder it left. The
// environment passes through, so TQ580_SIMULATE=all starts with every simulated device.
//   bench_startup PROGRAM [runs]      (needs DISPLAY and a session bus, e.g.
//   TQ580_SIMULATE=all tools/xvfb_run.sh dbus-run-session -- build/bench/bench_startup build/tq580 10)
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string WindowName(xcb_connection_t* connection, xcb_window_t window) {
  auto cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (!reply) return {};
  std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<size_t>(xcb_get_property_value_length(reply)));
  free(reply);
  return name;
}

constexpr char kMainWindowTitle[] = "TQ580";
// How long a first start runs before it is ended, so the folder it leaves is whole.
constexpr auto kFirstStartSettle = std::chrono::milliseconds(1500);

// Waits until the main window is mapped; returns false on time-out or X error.
bool WaitForMainWindow(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline) {
  const int fd = xcb_get_file_descriptor(connection);
  while (std::chrono::steady_clock::now() < deadline) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
      free(event);
      if (mapped && WindowName(connection, window) == kMainWindowTitle) return true;
    }
    if (xcb_connection_has_error(connection)) return false;
    pollfd descriptor{fd, POLLIN, 0};
    poll(&descriptor, 1, 50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_startup PROGRAM [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "bench_startup: no X display (set DISPLAY, or run under xvfb-run)\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);

  // One start in folder: milliseconds to the main window, or a negative value when it never
  // showed. The program runs for `settle` after the map, then ends on SIGTERM.
  auto startOnce = [&](const std::string& folder, std::chrono::milliseconds settle) -> double {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
      setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
      char* const arguments[] = {argv[1], nullptr};
      execv(argv[1], arguments);
      _exit(127);
    }
    const bool shown = WaitForMainWindow(connection, start + std::chrono::seconds(20));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (shown) std::this_thread::sleep_for(settle);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return shown ? ms : -1;
  };

  std::vector<double> first, later;
  for (int run = 0; run < runs; ++run) {
    char folder[] = "/tmp/tq580-startup-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const double fresh = startOnce(folder, kFirstStartSettle);
    const double again = fresh < 0 ? -1 : startOnce(folder, std::chrono::milliseconds(0));
    std::filesystem::remove_all(folder);
    if (fresh < 0 || again < 0) {
      std::fprintf(stderr, "bench_startup: run %d: the main window was not shown\n", run);
      return 1;
    }
    first.push_back(fresh);
    later.push_back(again);
    std::printf("run %d: first start %.1f ms, start in its folder %.1f ms\n", run, fresh, again);
  }
  auto summary = [&](const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.1f ms, min %.1f ms, max %.1f ms (%d runs)\n", what,
                times[times.size() / 2], times.front(), times.back(), runs);
  };
  summary("first start to main window shown", first);
  summary("start in an existing folder to main window shown", later);
  xcb_disconnect(connection);
  return 0;
}
