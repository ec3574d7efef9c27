#include "platform/launch/Launch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ScopedEnv;

// A program that writes its own name and arguments, one a line, to `record`.
void WriteRecordingProgram(const fs::path& program, const fs::path& record) {
  std::ofstream out(program);
  out << "#!/bin/sh\n"
      << "printf '%s\\n' \"${0##*/}\" \"$@\" > '" << record.string() << ".tmp'\n"
      << "/bin/mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  out.close();
  fs::permissions(program, fs::perms::owner_all);
}

// The recorded lines once the program has run; launched programs run on
// their own, so the test waits for the record to appear.
std::vector<std::string> WaitForRecord(const fs::path& record) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::vector<std::string> lines;
  std::ifstream in(record);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LaunchTest, MissingOrUnusableProgramFailsWithATrace) {
  testsupport::TempFolder folder;
  folder.WriteFile("not-executable", "#!/bin/sh\n");
  fs::create_directory(folder / "a-folder");
  const std::string cases[] = {
      "/nonexistent/tq580-program",
      "tq580-no-such-program",
      (folder / "not-executable").string(),
      (folder / "a-folder").string(),
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path);
    testsupport::TraceCapture trace;
    EXPECT_FALSE(platform::LaunchProgram(path, {"x"}));
    EXPECT_EQ(trace.Count(path), 1u);
  }
  testsupport::TraceCapture trace;
  EXPECT_FALSE(platform::LaunchProgram("", {}));
  EXPECT_EQ(trace.records().size(), 1u);
}

TEST(LaunchTest, ArgumentsReachTheProgramUnparsedAndNoChildIsLeft) {
  testsupport::TempFolder folder;
  WriteRecordingProgram(folder / "tool", folder / "record");
  const std::vector<std::string> args = {"two words", "$(touch pwned)", "; rm -rf x", "'\"", ""};
  ASSERT_TRUE(platform::LaunchProgram((folder / "tool").string(), args));

  std::vector<std::string> expected = {"tool"};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(WaitForRecord(folder / "record"), expected);
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  // The launched program is not our child: nothing of it is ours to reap.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(LaunchTest, ProgramDoesNotInheritOurDescriptors) {
  testsupport::TempFolder folder;
  // A descriptor without close-on-exec, as a library might leave one.
  int fd = ::open(folder.str().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int high = ::dup2(fd, 77);
  ::close(fd);
  ASSERT_EQ(high, 77);
  const std::string record = (folder / "record").string();
  ASSERT_TRUE(platform::LaunchProgram(
      "/bin/sh", {"-c",
                  "if [ -e /proc/self/fd/77 ]; then r=leaked; else r=clean; fi; "
                  "echo $r > '" +
                      record + ".tmp'; mv '" + record + ".tmp' '" + record + "'"}));
  EXPECT_EQ(WaitForRecord(record), std::vector<std::string>{"clean"});
  ::close(77);
}

TEST(LaunchTest, OpenWithDesktopHandsTheTargetToXdgOpen) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://example.com/a b?c=1&d", "https://example.com/a b?c=1&d"},
      {"/home/u/Profile 1.Json", "/home/u/Profile 1.Json"},
      {"--help", "./--help"},  // a file name, never an option
  };
  for (const auto& [target, expected] : cases) {
    SCOPED_TRACE(target);
    testsupport::TempFolder folder;
    WriteRecordingProgram(folder / "xdg-open", folder / "record");
    ScopedEnv path("PATH", folder.path().string());
    ASSERT_TRUE(platform::OpenWithDesktop(target));
    EXPECT_EQ(WaitForRecord(folder / "record"), (std::vector<std::string>{"xdg-open", expected}));
  }
}

TEST(LaunchTest, SystemSettingsOfTheCurrentDesktopComeFirst) {
  struct Case {
    const char* desktop;
    platform::SystemSettingsKind kind;
    std::vector<std::string> expected;
  };
  using Kind = platform::SystemSettingsKind;
  const Case cases[] = {
      {"GNOME", Kind::Keyboard, {"gnome-control-center", "keyboard"}},
      {"ubuntu:GNOME", Kind::Mouse, {"gnome-control-center", "mouse"}},
      {"KDE", Kind::Keyboard, {"systemsettings", "kcm_keyboard"}},
      {"KDE", Kind::Mouse, {"systemsettings", "kcm_mouse"}},
      {"XFCE", Kind::Keyboard, {"xfce4-keyboard-settings"}},
      {"XFCE", Kind::Mouse, {"xfce4-mouse-settings"}},
      // An unknown desktop takes the first tool installed.
      {"Sway", Kind::Mouse, {"gnome-control-center", "mouse"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    testsupport::TempFolder folder;
    for (const char* tool : {"gnome-control-center", "systemsettings", "xfce4-keyboard-settings",
                             "xfce4-mouse-settings"})
      WriteRecordingProgram(folder / tool, folder / "record");
    ScopedEnv path("PATH", folder.path().string());
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
    ASSERT_TRUE(platform::OpenSystemSettings(c.kind));
    EXPECT_EQ(WaitForRecord(folder / "record"), c.expected);
  }
}

TEST(LaunchTest, NoSystemSettingsProgramInstalled) {
  testsupport::TempFolder folder;
  ScopedEnv path("PATH", folder.path().string());
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  testsupport::TraceCapture trace;
  EXPECT_FALSE(platform::OpenSystemSettings(platform::SystemSettingsKind::Keyboard));
  EXPECT_TRUE(trace.Contains("keyboard settings"));
}

}  // namespace
