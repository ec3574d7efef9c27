// Runs the main message loop under a termination-signal watch and says when
// the loop is running and when it has ended. With "linger" it then waits, so a
// second signal can be seen ending it.
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "platform/message/MessageLoop.h"
#include "platform/process/TerminationSignals.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  platform::TerminationSignalWatch watch;
  // Ready once the loop runs: the signal then comes while the loop waits, as
  // it does in the running program. Sent earlier, in the few instructions
  // before the loop's first wait, the thread sanitizer's runtime was seen to
  // drop it now and then under load.
  QTimer::singleShot(0, [&watch] {
    std::puts(watch.watching() ? "ready" : "not watching");
    std::fflush(stdout);
  });
  const int code = platform::MessageLoop();
  std::printf("ended %d\n", code);
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "linger") == 0) {
    for (int i = 0; i < 200; ++i) ::usleep(100'000);
    return 5;
  }
  return 0;
}
