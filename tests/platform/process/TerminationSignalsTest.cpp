#include "platform/process/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "tests/platform/support/ChildProcess.h"

namespace {

// Each watched signal ends the main loop, so the program leaves through its
// normal end (where saves are flushed) and exits with 0.
TEST(TerminationSignalsTest, EachSignalEndsTheMainLoopCleanly) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    testsupport::ChildProcess probe({TQ580_TERMINATION_PROBE});
    ASSERT_EQ(probe.ReadLine(), "ready");
    probe.Kill(signal);
    EXPECT_EQ(probe.ReadLine(), "ended 0");
    EXPECT_EQ(probe.Wait(), 0);
  }
}

// A second signal while the program is ending ends it at once.
TEST(TerminationSignalsTest, SecondSignalEndsTheProcessAtOnce) {
  testsupport::ChildProcess probe({TQ580_TERMINATION_PROBE, "linger"});
  ASSERT_EQ(probe.ReadLine(), "ready");
  probe.Kill(SIGTERM);
  ASSERT_EQ(probe.ReadLine(), "ended 0");
  probe.Kill(SIGTERM);
  EXPECT_EQ(probe.Wait(5000), 128 + SIGTERM);
}

}  // namespace
