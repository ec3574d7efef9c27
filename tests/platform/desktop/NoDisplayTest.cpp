// Without a display the application object ends the process with one line
// naming what to set and xvfb-run, not with Qt's abort.
#include <gtest/gtest.h>

#include "tests/platform/support/ChildProcess.h"

namespace {

struct DisplayCase {
  const char* name;
  std::vector<std::string> environment;
  bool starts;
};

TEST(NoDisplayTest, OneClearLineAndStatusOneWithoutADisplay) {
  const DisplayCase cases[] = {
      {"neither variable set", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, false},
      {"empty variables", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM"}, false},
      {"X11 asked for without DISPLAY",
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"},
       false},
      {"a display nobody serves",
       {"DISPLAY=:387", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb", "XAUTHORITY=/nonexistent"},
       false},
      {"offscreen needs none", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen"}, true},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ChildProcess probe({TQ580_APPLICATION_PROBE}, c.environment, true);
    ASSERT_TRUE(probe.started());
    std::vector<std::string> lines;
    while (auto line = probe.ReadLine()) lines.push_back(*line);
    const std::optional<int> status = probe.Wait();
    ASSERT_TRUE(status.has_value());
    if (c.starts) {
      EXPECT_EQ(*status, 0);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "started"), lines.end());
      continue;
    }
    EXPECT_EQ(*status, 1);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.back());
    for (const char* word : {"DISPLAY", "WAYLAND_DISPLAY", "xvfb-run"})
      EXPECT_NE(lines[0].find(word), std::string::npos) << lines[0];
    if (c.environment[0] == "DISPLAY=:387") {  // Qt's reason names the display
      EXPECT_NE(lines[0].find(":387)"), std::string::npos) << lines[0];
    }
  }
}

}  // namespace
