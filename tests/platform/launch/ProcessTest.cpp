#include "platform/launch/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sync/Event.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;

// A shell script (started by path: the kernel reads its #! line) that
// records its arguments and working folder, then exits with `code`.
fs::path Script(const testsupport::TempFolder& folder, const std::string& body) {
  const fs::path path = folder / "program";
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProcessTest, StartsWaitsAndGivesTheExitStatus) {
  testsupport::TempFolder folder;
  testsupport::TempFolder work;
  const fs::path program = Script(folder, "echo \"$0|$*|$(pwd)\" > \"$PWD/note\"; exit 3");
  platform::Event stop(true);
  auto process = platform::StartProcess(
      {-1, program.string(), "shown-name", {"a", "b c"}, work.path().string()});
  ASSERT_TRUE(process);
  EXPECT_TRUE(process->valid());
  const auto status = process->Wait(stop);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 3);
  EXPECT_FALSE(process->valid());
  // argv[0] as a script sees it is the path the kernel ran; the rest as given.
  EXPECT_EQ(ReadAll(work / "note"), program.string() + "|a b c|" + work.path().string() + "\n");
}

TEST(ProcessTest, StartsFromADescriptor) {
  const int fd = ::open("/bin/true", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  platform::Event stop(true);
  auto process = platform::StartProcess({fd, "/bin/true", "", {}, ""});
  ::close(fd);
  ASSERT_TRUE(process);
  EXPECT_EQ(process->Wait(stop), 0);
}

TEST(ProcessTest, FailuresToStartAreReportedBeforeReturning) {
  testsupport::TempFolder folder;
  const fs::path notExecutable = folder / "data";
  std::ofstream(notExecutable) << "data";
  struct Case {
    const char* name;
    platform::ProcessStart start;
    const char* traced;
  };
  const Case cases[] = {
      {"missing program", {-1, (folder / "missing").string(), "", {}, ""}, "cannot execute"},
      {"not executable", {-1, notExecutable.string(), "", {}, ""}, "Permission denied"},
      {"missing working folder", {-1, "/bin/true", "", {}, (folder / "none").string()},
       "cannot enter"},
      {"nothing given", {-1, "", "", {}, ""}, "nothing to start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TraceCapture trace;
    EXPECT_FALSE(platform::StartProcess(c.start));
    EXPECT_TRUE(trace.Contains(c.traced));
  }
}

TEST(ProcessTest, StopEndsTheWaitAndLeavesTheChildRunning) {
  testsupport::TempFolder folder;
  const fs::path program = Script(folder, "while [ ! -e release ]; do sleep 0.01; done; echo done > note");
  platform::Event stop(true);
  auto process = platform::StartProcess({-1, program.string(), "", {}, folder.path().string()});
  ASSERT_TRUE(process);
  const pid_t pid = process->pid();
  stop.Set();
  EXPECT_EQ(process->Wait(stop), std::nullopt);
  EXPECT_EQ(::kill(pid, 0), 0);  // still there
  process.reset();               // dropped, not killed
  std::ofstream(folder / "release") << "";
  for (int i = 0; i < 1000 && ReadAll(folder / "note").empty(); ++i) ::usleep(10000);
  EXPECT_EQ(ReadAll(folder / "note"), "done\n");
  // Reaped once it ended.
  for (int i = 0; i < 1000 && ::kill(pid, 0) == 0; ++i) {
    platform::ReapFinishedProcesses();
    ::usleep(10000);
  }
  EXPECT_NE(::kill(pid, 0), 0);
}

}  // namespace
