// The input hook's capture on an X server (run it on Xvfb, see README.md):
// the time from a key entering the server (XTest) to the hook's keyboard
// procedure running on the UI thread, and what is open with no hook.
// Qt first: X's headers define macros (Status, Bool) that Qt's own use.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "panels/CDeviceHook.h"
#include "platform/input/XRecordCapture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

// Sockets the process holds (X connections among them).
int OpenSockets() {
  int sockets = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  while (dirent* entry = readdir(dir)) {
    char target[64] = {};
    const std::string path = std::string("/proc/self/fd/") + entry->d_name;
    if (readlink(path.c_str(), target, sizeof target - 1) > 0 &&
        std::string(target).rfind("socket:", 0) == 0)
      ++sockets;
  }
  closedir(dir);
  return sockets;
}

void BM_XKeyToKeyboardProc(benchmark::State& state) {
  std::string reason;
  auto capture = platform::input::XRecordCapture::Open({}, &reason);
  if (!capture) {
    state.SkipWithError(reason.c_str());
    return;
  }
  int calls = 0;
  Clock::time_point reached;
  capture->StartKeyboard([&](int, WPARAM, KBDLLHOOKSTRUCT&) -> LRESULT {
    reached = Clock::now();
    ++calls;
    return 1;
  });
  Display* typist = XOpenDisplay(nullptr);
  const KeyCode a = XKeysymToKeycode(typist, XStringToKeysym("a"));
  auto typeAndWait = [&](bool press) {
    const int before = calls;
    const Clock::time_point sent = Clock::now();
    XTestFakeKeyEvent(typist, a, press, CurrentTime);
    XFlush(typist);
    while (calls == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::chrono::duration<double>(reached - sent).count();
  };
  for (auto _ : state) {
    state.SetIterationTime(typeAndWait(true));
    typeAndWait(false);
  }
  capture->Stop();
  XCloseDisplay(typist);
}
BENCHMARK(BM_XKeyToKeyboardProc)->UseManualTime()->Unit(benchmark::kMicrosecond);

// No hook, a hook, no hook again: what the process holds meanwhile.
void BM_SocketsWithAndWithoutHook(benchmark::State& state) {
  CDeviceHook hook;
  int none = 0, installed = 0, removed = 0;
  for (auto _ : state) {
    none = OpenSockets();
    hook.Install(HOOK_KEY_KBMACRO, nullptr, true, true);
    installed = OpenSockets();
    hook.Remove();
    QCoreApplication::processEvents();  // the notifier's deferred deletion
    removed = OpenSockets();
  }
  state.counters["sockets_no_hook"] = none;
  state.counters["sockets_hook"] = installed;
  state.counters["sockets_after_remove"] = removed;
}
BENCHMARK(BM_SocketsWithAndWithoutHook)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
