#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/message/MessageLoop.h"
#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"
#include "platform/timer/Timers.h"

// An idle UI thread with two long timers armed: counts how often the thread
// wakes. With one Qt timer armed for the earliest due time, every wake-up is
// an expiry; a polling design would wake between them.
//   bench_idle_timers [seconds, default 3]
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto sinceStart = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  // A wake-up is a return from at least 1 ms of blocking; the dispatcher also
  // reports passes that find work at once and never sleep.
  Clock::time_point blockedAt{};
  std::vector<long long> wakeTimes;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                   [&] { blockedAt = Clock::now(); });
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] {
    if (blockedAt != Clock::time_point{} &&
        Clock::now() - blockedAt >= std::chrono::milliseconds(1)) {
      wakeTimes.push_back(sinceStart());
    }
    blockedAt = {};
  });
  std::vector<long long> expiryTimes;
  int expiries = 0;
  HWND window = platform::CreateWindowHandle({"IdleWnd", "Idle", nullptr, false},
                                             [&](HWND, UINT msg, WPARAM id, LPARAM) -> LRESULT {
                                               if (msg != WM_TIMER) return 0;
                                               expiryTimes.push_back(sinceStart());
                                               if (id == 3) {
                                                 PostQuitMessage(0);
                                               } else {
                                                 ++expiries;
                                               }
                                               return 0;
                                             });
  SetTimer(window, 1, 700);
  SetTimer(window, 2, 1100);
  SetTimer(window, 3, seconds * 1000);
  platform::MessageLoop();
  const long long elapsed = sinceStart();
  DestroyWindow(window);
  // Wake-ups not explained by an expiry within 2 ms.
  int between = 0;
  for (long long wake : wakeTimes) {
    bool atExpiry = false;
    for (long long expiry : expiryTimes) atExpiry |= wake <= expiry && expiry - wake <= 2;
    between += !atExpiry;
  }
  std::printf(
      "idle loop: %lld ms, %d expiries of the 700 ms and 1100 ms timers, %zu wake-ups, %d of "
      "them between deadlines\n",
      elapsed, expiries, wakeTimes.size(), between);
  if (std::getenv("TQ580_BENCH_VERBOSE") != nullptr) {
    for (long long wake : wakeTimes) std::printf("wake %lld ms\n", wake);
    for (long long expiry : expiryTimes) std::printf("expiry %lld ms\n", expiry);
  }
  return 0;
}
