// The simulated hot-plug command file: lines written to the state folder's
// "hotplug" pull and put back single links of the simulated devices while
// the bus is in use.
#include "sim/HotplugCommandFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/SimulatedDevices.h"
#include "tests/support/TempFolder.h"

namespace {

using sim::SimulatedKind;

TEST(HotplugCommandTest, ParsesVerbAndKind) {
  struct Case {
    const char* line;
    bool valid;
    bool plug;
    SimulatedKind kind;
  } cases[] = {
      {"unplug mouse-receiver", true, false, SimulatedKind::MouseReceiver},
      {"replug keyboard\r", true, true, SimulatedKind::Keyboard},
      {"plug headset", true, true, SimulatedKind::Headset},
      {"unplug", false, false, {}},
      {"remove keyboard", false, false, {}},
      {"unplug printer", false, false, {}},
      {"", false, false, {}},
  };
  for (const Case& c : cases) {
    const auto command = sim::ParseHotplugCommand(c.line);
    ASSERT_EQ(command.has_value(), c.valid) << c.line;
    if (!c.valid) continue;
    EXPECT_EQ(command->plug, c.plug) << c.line;
    EXPECT_EQ(command->kind, c.kind) << c.line;
  }
}

class HotplugCommandFileTest : public testing::Test {
 protected:
  // Writes the commands as a script does (another name, then a rename) and
  // waits until the watcher reports them done.
  void Run(const std::string& lines, size_t expectedDone) {
    {
      std::ofstream out(folder_.str() + "/hotplug.new");
      out << lines;
    }
    std::filesystem::rename(folder_.str() + "/hotplug.new", folder_.str() + "/hotplug");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (DoneLines().size() < expectedDone && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(DoneLines().size(), expectedDone);
  }
  std::vector<std::string> DoneLines() const {
    std::ifstream in(folder_.str() + "/hotplug.done");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool Listed(const std::vector<std::string>& paths) {
    const auto listed = devices_.bus().Enumerate();
    if (!listed || paths.empty()) return false;
    return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
      return std::find(listed->begin(), listed->end(), path) != listed->end();
    });
  }

  testsupport::TempFolder folder_;
  sim::SimulatedDevices devices_{{SimulatedKind::Keyboard, SimulatedKind::Mouse,
                                  SimulatedKind::MouseReceiver, SimulatedKind::Headset},
                                 folder_.str()};
};

TEST_F(HotplugCommandFileTest, EachLinkGoesAndComesBackAlone) {
  sim::SimDevice& mouse = *devices_.Find(SimulatedKind::Mouse);
  sim::SimDevice& headset = *devices_.Find(SimulatedKind::Headset);
  const std::vector<std::string> mouseCable = mouse.CablePaths();
  const std::vector<std::string> receiver = mouse.ReceiverPaths();
  ASSERT_TRUE(Listed(mouseCable));
  ASSERT_TRUE(Listed(receiver));

  Run("unplug mouse-receiver\nunplug headset\nwave hands\n", 3);
  EXPECT_FALSE(Listed(receiver));
  EXPECT_TRUE(Listed(mouseCable));  // the cable stays
  EXPECT_FALSE(Listed(headset.CablePaths()));
  EXPECT_EQ(DoneLines()[2], "wave hands unknown");

  Run("unplug mouse\nreplug mouse-receiver\nplug headset\n", 6);
  EXPECT_FALSE(Listed(mouseCable));
  // A replugged interface comes back under a new device name, as after a real replug.
  EXPECT_FALSE(Listed(receiver));
  EXPECT_TRUE(Listed(mouse.ReceiverPaths()));
  EXPECT_TRUE(Listed(headset.CablePaths()));
  EXPECT_TRUE(Listed(devices_.Find(SimulatedKind::Keyboard)->CablePaths()));
  EXPECT_FALSE(std::filesystem::exists(folder_.str() + "/hotplug"));
}

}  // namespace
