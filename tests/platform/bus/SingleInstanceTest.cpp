#include "platform/instance/SingleInstance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/bus/MessageBus.h"
#include "platform/launch/Launch.h"
#include "platform/message/RegisteredMessages.h"
#include "tests/platform/bus/BusTestSupport.h"
#include "tests/platform/message/RecordingWindow.h"
#include "tests/platform/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using platformtest::PumpUntil;
using platformtest::Received;
using platformtest::RecordingWindow;
using testsupport::ChildProcess;

TEST(SingleInstanceTest, SecondStartActivatesTheRunningInstanceAndEnds) {
  RecordingWindow main(platform::WindowDescription{"MainWnd", "TQ580"});
  platform::SetMainWindow(main.hwnd());
  ASSERT_EQ(platform::ClaimSingleInstance().outcome, platform::InstanceClaim::Outcome::kFirst);

  ChildProcess second({TQ580_INSTANCE_PROBE, "start"});
  std::optional<int> status;
  ASSERT_TRUE(PumpUntil([&] {
    if (!status) status = second.Wait(0);
    return status.has_value() && !main.messages().empty();
  }));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(second.ReadLine(), "second");
  EXPECT_EQ(main.messages(), (std::vector<Received>{{RegisterWindowMessageW("TQ580"), 0, 1}}));
  platform::SetMainWindow(nullptr);
}

// On a bus of its own, so this process's claim of the name is not in the way.
TEST(SingleInstanceTest, ANameHeldByAnotherProgramIsToldWithItsProcess) {
  const std::optional<std::string> daemonPath = platform::FindInPath("dbus-daemon");
  ASSERT_TRUE(daemonPath);
  ChildProcess daemon({*daemonPath, "--session", "--nofork", "--print-address=1"});
  const std::optional<std::string> address = daemon.ReadLine();
  ASSERT_TRUE(address && !address->empty());
  const std::vector<std::string> ownBus = {"DBUS_SESSION_BUS_ADDRESS=" + *address};

  ChildProcess holder({TQ580_INSTANCE_PROBE, "hold"}, ownBus);
  ASSERT_EQ(holder.ReadLine(), "holding");
  ChildProcess start({TQ580_INSTANCE_PROBE, "start"}, ownBus);
  const std::optional<std::string> line = start.ReadLine();
  ASSERT_TRUE(line);
  // "held <pid> <name>": the kernel's command name is cut at 15 characters.
  EXPECT_THAT(*line, testing::MatchesRegex("held [1-9][0-9]* platform_instan"));
  EXPECT_EQ(start.Wait(), 0);
  holder.CloseInput();
  EXPECT_EQ(holder.Wait(), 0);
}

TEST(SingleInstanceTest, WithoutASessionBusTwoProcessesObeyTheLockFile) {
  testsupport::TempFolder runtime;
  const std::vector<std::string> no_bus = {
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (runtime / "no-bus").string(),
      "XDG_RUNTIME_DIR=" + runtime.path().string(), "TQ580_TRACE=1", "DISPLAY"};

  ChildProcess first({TQ580_INSTANCE_PROBE, "start"}, no_bus, true);
  std::vector<std::string> first_output;
  for (auto line = first.ReadLine(); line; line = first.ReadLine()) {
    first_output.push_back(*line);
    if (*line == "first" || *line == "second") break;
  }
  ASSERT_FALSE(first_output.empty());
  EXPECT_EQ(first_output.back(), "first");
  // One trace line says the program runs alone.
  EXPECT_EQ(first_output.size(), 2u);
  EXPECT_NE(first_output[0].find("no session bus"), std::string::npos);

  ChildProcess second({TQ580_INSTANCE_PROBE, "start"}, no_bus, true);
  std::string last;
  for (auto line = second.ReadLine(); line; line = second.ReadLine()) last = *line;
  EXPECT_EQ(last, "second");
  EXPECT_EQ(second.Wait(), 0);
  first.CloseInput();
  EXPECT_EQ(first.Wait(), 0);
}

}  // namespace
