#include <gmock/gmock.h>

#include <vector>

#include "platform/desktop/PowerEvents.h"
#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"

namespace {

// logind's signal reaches the window as the suspend and resume broadcasts,
// handled before the call returns (the system sleeps only after that).
TEST(PowerEventsTest, PrepareForSleepBecomesSuspendAndResume) {
  std::vector<WPARAM> events;
  platform::WindowDescription description;
  description.className = "PowerTest";
  HWND hwnd = platform::CreateWindowHandle(description, [&](HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_POWERBROADCAST) events.push_back(wParam);
    return LRESULT{0};
  });
  ASSERT_NE(hwnd, nullptr);
  platform::PowerEvents power;
  power.Start(hwnd);  // without logind (as here) it only traces
  power.OnPrepareForSleep(true);
  EXPECT_FALSE(power.HoldsInhibitor()) << "released once the suspend was handled";
  power.OnPrepareForSleep(false);
  EXPECT_THAT(events, testing::ElementsAre(PBT_APMSUSPEND, PBT_APMRESUMEAUTOMATIC));
  power.Stop();
  power.OnPrepareForSleep(true);
  EXPECT_EQ(events.size(), 2u) << "stopped: no more events";
  DestroyWindow(hwnd);
}

}  // namespace
