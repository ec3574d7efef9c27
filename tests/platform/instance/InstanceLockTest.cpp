#include "platform/instance/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "tests/platform/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using testsupport::ChildProcess;

TEST(InstanceLockTest, TwoProcessesObeyTheLockFile) {
  testsupport::TempFolder folder;
  const std::string lock = (folder / "TQ580.lock").string();

  ChildProcess first({TQ580_INSTANCE_PROBE, "lock", lock});
  ASSERT_EQ(first.ReadLine(), "first");

  ChildProcess second({TQ580_INSTANCE_PROBE, "lock", lock});
  EXPECT_EQ(second.ReadLine(), "second");
  EXPECT_EQ(second.Wait(), 0);

  // The kernel drops the lock of a process that dies.
  first.Kill(SIGKILL);
  first.Wait();
  ChildProcess third({TQ580_INSTANCE_PROBE, "lock", lock});
  EXPECT_EQ(third.ReadLine(), "first");
  third.CloseInput();
  EXPECT_EQ(third.Wait(), 0);
}

TEST(InstanceLockTest, LockFileThatCannotBeOpenedLetsTheProgramRun) {
  testsupport::TempFolder folder;
  testsupport::TraceCapture trace;
  EXPECT_TRUE(platform::ClaimInstanceLock(folder / "missing-folder/TQ580.lock"));
  EXPECT_TRUE(trace.Contains("TQ580.lock"));
}

TEST(InstanceLockTest, LockFileIsPerUserRuntimeFolder) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved_value = saved != nullptr ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(platform::DefaultInstanceLockFile(), "/run/user/1000/TQ580.lock");
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(platform::DefaultInstanceLockFile(),
            "/tmp/TQ580-" + std::to_string(::getuid()) + ".lock");
  if (saved != nullptr) ::setenv("XDG_RUNTIME_DIR", saved_value.c_str(), 1);
}

}  // namespace
