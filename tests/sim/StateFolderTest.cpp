// The simulators' state folder is the user's too: what stands in a state
// file's place other than a regular file (a link, a named pipe, a folder) is
// never followed, never waited on and left as it is; a folder that cannot be
// used is told once.
#include "sim/StateFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/CHidTransport.h"
#include "platform/clock/FakeClock.h"
#include "platform/files/FileRead.h"
#include "platform/paths/DataFolders.h"
#include "sim/SimulatedDevices.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using sim::SimulatedDevices;
using sim::SimulatedKind;

const char kUserText[] = "unplug keyboard\nmy own notes\n";

// What stands at a path, compared before and after a run: its type, where a
// link leads, and a regular file's bytes and modification time.
struct Standing {
  fs::file_type type = fs::file_type::none;
  std::string target, bytes;
  long long modifiedNs = 0;
  bool operator==(const Standing&) const = default;
};

Standing StandingAt(const fs::path& path) {
  Standing standing;
  std::error_code error;
  standing.type = fs::symlink_status(path, error).type();
  if (standing.type == fs::file_type::symlink) standing.target = fs::read_symlink(path).string();
  if (standing.type == fs::file_type::regular) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    standing.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    standing.bytes = testsupport::ReadFileText(path);
  }
  return standing;
}

// Things a user may leave in a state file's place.
struct Place {
  const char* name;
  std::function<void(const fs::path& at, const fs::path& userFile)> make;
};
const Place kPlaces[] = {
    {"link to a user's file", [](auto& at, auto& user) { fs::create_symlink(user, at); }},
    {"named pipe", [](auto& at, auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"link to /dev/zero", [](auto& at, auto&) { fs::create_symlink("/dev/zero", at); }},
    {"folder", [](auto& at, auto&) { fs::create_directory(at); }},
};

// The user's own file, somewhere else, that a link may lead to.
struct UserFile {
  UserFile() {
    testsupport::WriteFileText(path, kUserText);
    // An old time, so a rewrite within the same tick still shows.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    before = StandingAt(path);
  }
  testsupport::TempFolder home;
  fs::path path = home / "notes.txt";
  Standing before;
};

template <typename Check>
bool Becomes(Check check) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!check() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return check();
}

bool Listed(SimulatedDevices& devices, SimulatedKind kind) {
  const auto listed = devices.bus().Enumerate();
  const std::vector<std::string> paths = devices.Find(kind)->CablePaths();
  return listed && !paths.empty() &&
         std::find(listed->begin(), listed->end(), paths.front()) != listed->end();
}

// A few requests to the keyboard: each one logged, the parameter block saved.
void UseKeyboard(SimulatedDevices& devices) {
  CHidTransport transport;
  ASSERT_TRUE(transport.cableInterface.OpenHidDevice(
      devices.Find(SimulatedKind::Keyboard)->CablePaths().back(), true, true, true, false));
  transport.open = 1;
  transport.SetLinkMode(1);
  uint8_t info[34] = {};
  const uint8_t block[] = {0x00, 0x07};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(transport.ReadDeviceInfo(info), HID_OK);
    ASSERT_EQ(transport.WriteParameterBlock(block, 2, 0), HID_OK);
  }
}

TEST(StateFolderTest, AMemoryFileOrRequestLogThatIsNotAFileIsLeftAlone) {
  platform::FakeClock clock;
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    UserFile user;
    testsupport::TempFolder folder;
    const std::vector<fs::path> files = {folder / "keyboard.json", folder / "keyboard.requests"};
    std::vector<Standing> before;
    for (const fs::path& file : files) {
      place.make(file, user.path);
      before.push_back(StandingAt(file));
    }
    testsupport::TraceCapture trace;
    {
      SimulatedDevices devices({SimulatedKind::Keyboard}, folder.str());
      UseKeyboard(devices);
      EXPECT_FALSE(devices.Find(SimulatedKind::Keyboard)->Requests().empty());
    }
    EXPECT_EQ(StandingAt(user.path), user.before);
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(StandingAt(files[i]), before[i]) << files[i];
      EXPECT_EQ(trace.Count(files[i].string() + " is not used"), 1u) << files[i];
    }
  }
}

// A regular file the simulators cannot read or that nobody may read is
// theirs all the same: the memory kept aside, the log emptied and written.
TEST(StateFolderTest, AnUnreadableMemoryFileIsKeptAsideAndTheLogWritten) {
  platform::FakeClock clock;
  testsupport::TempFolder folder;
  const std::string memory = folder.str() + "keyboard.json";
  const std::string log = folder.str() + "keyboard.requests";
  testsupport::WriteFileText(memory, "{\"Name\": \"keyboard\"}\n");
  testsupport::WriteFileText(log, "an old line\n");
  ::chmod(log.c_str(), 0200);
  // As root every mode reads: the read fails through the seam instead.
  platform::SetReadFaultHookForTesting([&](const std::string& path, platform::FileStep step) {
    return path == memory && step == platform::FileStep::Read ? EACCES : 0;
  });
  size_t requests = 0;
  {
    SimulatedDevices devices({SimulatedKind::Keyboard}, folder.str());
    platform::SetReadFaultHookForTesting({});
    UseKeyboard(devices);
    requests = devices.Find(SimulatedKind::Keyboard)->Requests().size();
  }
  EXPECT_EQ(folder.BadCopies("keyboard.json").size(), 1u);
  EXPECT_NE(testsupport::ReadFileText(memory).find("ParameterMemory"), std::string::npos);
  ::chmod(log.c_str(), 0600);
  const std::string logged = testsupport::ReadFileText(log);
  EXPECT_EQ(logged.find("an old line"), std::string::npos);
  EXPECT_EQ(static_cast<size_t>(std::count(logged.begin(), logged.end(), '\n')), requests);
}

class HotplugPlaceTest : public testing::Test {
 protected:
  // Hands commands over as a script does: another name, then a rename.
  void Command(const std::string& lines) {
    testsupport::WriteFileText(folder_ / "hotplug.new", lines);
    fs::rename(folder_ / "hotplug.new", folder_ / "hotplug");
  }

  platform::FakeClock clock_;
  testsupport::TraceCapture trace_;
  UserFile user_;
  testsupport::TempFolder folder_;
};

// In the command file's place at start: refused once, its commands never
// carried out, and the watcher still takes a real command file afterwards
// (it never blocked on a pipe nor read an endless link).
TEST_F(HotplugPlaceTest, ACommandFileThatIsNotAFileIsLeftAlone) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const fs::path at = folder_ / std::to_string(&place - kPlaces);  // a folder per place
    fs::create_directory(at);
    place.make(at / "hotplug", user_.path);
    const Standing before = StandingAt(at / "hotplug");
    {
      SimulatedDevices devices({SimulatedKind::Keyboard, SimulatedKind::Mouse}, at.string());
      const std::string refused = (at / "hotplug").string() + " is not used";
      ASSERT_TRUE(Becomes([&] { return trace_.Contains(refused); }));
      EXPECT_TRUE(Listed(devices, SimulatedKind::Keyboard));
      EXPECT_EQ(StandingAt(at / "hotplug"), before);
      if (before.type != fs::file_type::directory) {
        testsupport::WriteFileText(at / "hotplug.new", "unplug mouse\n");
        fs::rename(at / "hotplug.new", at / "hotplug");
        EXPECT_TRUE(Becomes([&] { return !Listed(devices, SimulatedKind::Mouse); }));
      }
      EXPECT_EQ(trace_.Count(refused), 1u);
    }
    EXPECT_EQ(StandingAt(user_.path), user_.before);
  }
}

// In the place of hotplug.done: the commands are carried out, the log is not
// written through it.
TEST_F(HotplugPlaceTest, ADoneLogThatIsNotAFileIsLeftAlone) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const fs::path at = folder_ / std::to_string(&place - kPlaces);
    fs::create_directory(at);
    place.make(at / "hotplug.done", user_.path);
    const Standing before = StandingAt(at / "hotplug.done");
    SimulatedDevices devices({SimulatedKind::Keyboard}, at.string());
    testsupport::WriteFileText(at / "hotplug.new", "unplug keyboard\n");
    fs::rename(at / "hotplug.new", at / "hotplug");
    EXPECT_TRUE(Becomes([&] { return !Listed(devices, SimulatedKind::Keyboard); }));
    EXPECT_TRUE(Becomes([&] { return trace_.Contains("hotplug.done is not used"); }));
    EXPECT_EQ(StandingAt(at / "hotplug.done"), before);
    EXPECT_EQ(StandingAt(user_.path), user_.before);
  }
}

TEST_F(HotplugPlaceTest, AnUnreadableCommandFileStaysWhereItIs) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of any mode";
  Command("unplug keyboard\n");
  ::chmod((folder_ / "hotplug").c_str(), 0);
  SimulatedDevices devices({SimulatedKind::Keyboard}, folder_.str());
  ASSERT_TRUE(Becomes([&] { return trace_.Contains("hotplug: permission denied"); }));
  EXPECT_TRUE(Listed(devices, SimulatedKind::Keyboard));
  EXPECT_TRUE(fs::exists(folder_ / "hotplug"));
}

// Reads are bounded: an endless line is cut and the file read up to 64 KiB.
TEST_F(HotplugPlaceTest, AnOversizedCommandFileIsReadOnlyToItsBound) {
  SimulatedDevices devices({SimulatedKind::Keyboard}, folder_.str());
  Command(std::string(1 << 20, 'x') + "\nunplug keyboard\n");
  ASSERT_TRUE(Becomes([&] { return fs::exists(folder_ / "hotplug.done"); }));
  EXPECT_EQ(testsupport::ReadFileText(folder_ / "hotplug.done"),
            std::string(200, 'x') + " unknown\n");
  EXPECT_TRUE(trace_.Contains("larger than 65536 bytes"));
  EXPECT_TRUE(Listed(devices, SimulatedKind::Keyboard));
}

// A state folder that cannot be used is told once, in one trace line, and
// nothing is written there; the devices work all the same.
TEST(StateFolderTest, AnUnusableFolderIsToldOnce) {
  platform::FakeClock clock;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
    bool rootIgnores;
  } cases[] = {
      {"a file in its place", [](auto& at) { testsupport::WriteFileText(at, "mine"); },
       "a file stands in its place", false},
      {"read-only",
       [](auto& at) {
         fs::create_directory(at);
         ::chmod(at.c_str(), 0555);
       },
       "Permission denied", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootIgnores && ::geteuid() == 0) continue;  // root writes in any folder
    testsupport::TempFolder home;
    const fs::path at = home / "sim";
    c.make(at);
    const Standing before = StandingAt(at);
    std::vector<std::string> told;
    platform::SetFolderProblemHook([&](const std::string& folder, const std::string& reason) {
      told.push_back(folder + ": " + reason);
    });
    testsupport::TraceCapture trace;
    {
      SimulatedDevices devices({SimulatedKind::Keyboard, SimulatedKind::Headset},
                               at.string());
      UseKeyboard(devices);
    }
    platform::SetFolderProblemHook({});
    EXPECT_EQ(told, std::vector<std::string>{at.string() + ": " + c.reason});
    EXPECT_EQ(trace.Count(at.string()), 1u);
    EXPECT_EQ(StandingAt(at), before);
    if (fs::is_directory(at)) {
      EXPECT_TRUE(fs::is_empty(at));
    }
    ::chmod(at.c_str(), 0755);
  }
}

}  // namespace
