#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <thread>

#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"

// A worker's blocking SendMessage to a window whose UI thread idles in the
// main loop: the round trip the discovery thread and audio capture pay per
// message. The UI thread is the program's main thread here too.
namespace {

HWND g_window = nullptr;

void BM_SendMessageCrossThread(benchmark::State& state) {
  LRESULT sum = 0;
  for (auto _ : state) sum += SendMessage(g_window, WM_USER + 1, 1, 0);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SendMessageCrossThread)->UseRealTime();

void BM_PostMessageFromWorker(benchmark::State& state) {
  for (auto _ : state) PostMessage(g_window, WM_USER + 2, 0, 0);
  // Let the UI thread catch up before the next run.
  SendMessage(g_window, WM_USER + 1, 0, 0);
}
BENCHMARK(BM_PostMessageFromWorker)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  g_window = platform::CreateWindowHandle({"BenchWnd", "Bench", nullptr, false},
                                          [](HWND, UINT, WPARAM w, LPARAM) { return LRESULT(w); });
  std::thread runner([] {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PostQuitMessage(0);
  });
  platform::MessageLoop();
  runner.join();
  DestroyWindow(g_window);
  return 0;
}
