#include <gtest/gtest.h>

#include <string>

#include "controls/CWndUI.h"
#include "controls/RegisterControls.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/message/Window.h"

namespace {

using DuiLib::CControlUI;

TEST(Registration, LayoutsNameEveryControlByTagThroughTheFactory) {
  DuiLib::RegisterCustomControls();
  DuiLib::RegisterCustomControls();  // again: nothing changes

  const std::pair<const char*, const char*> tags[] = {
      {"CircleProgress", "CircleProgress"},
      {"ChartView", "ChartViewUI"},
      {"Wnd", "Wnd"},
      {"SelectPanel", "SelectPanel"},
      {"DeviceKeyButton", "DeviceKeyButton"},
      {"CloudShareListItemUI", "CloudShareListItemUI"},
      {"ComboEditContainerElement", "ComboEditContainerElement"},
      {"HandImgButton", "HandImgButton"},
      {"HandImgSelectButton", "HandImgSelectButton"},
      {"RedioMacroButton", "RedioMacroButton"},
      {"AudioRecord", "AudioRecord"},
      {"MpDevicePower", "MpDevicePower"},
  };
  DuiLib::CPaintManagerUI manager;
  for (const auto& [tag, className] : tags) {
    SCOPED_TRACE(tag);
    DuiLib::CDialogBuilder builder;
    // No builder callback: the factory alone must know the tag.
    CControlUI* control = builder.Create(
        DuiLib::CDuiString(std::string("<Window><") + tag + " name=\"c\"/></Window>"), nullptr,
        nullptr, &manager);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->GetClass(), className);
    delete control;
  }
}

TEST(Registration, TheBuilderCallbackCreatesTheMainWindowTags) {
  for (const char* tag :
       {"CircleProgress", "selectpanel", "DEVICEKEYBUTTON", "HandImgButton", "AudioRecord",
        "HandImgSelectButton", "RedioMacroButton", "ComboEditContainerElement", "MpDevicePower"}) {
    CControlUI* control = DuiLib::CreateCustomControl(tag);
    ASSERT_NE(control, nullptr) << tag;
    EXPECT_TRUE(DuiLib::CDuiString(control->GetClass()).CompareNoCase(tag) == 0) << tag;
    delete control;
  }
  EXPECT_EQ(DuiLib::CreateCustomControl("Button"), nullptr);
  EXPECT_EQ(DuiLib::CreateCustomControl("ChartView"), nullptr);
  EXPECT_EQ(DuiLib::CreateCustomControl(nullptr), nullptr);
}

struct Placement {
  HWND window;
  DuiLib::RECT rc;
  bool child;
  bool show;
};

TEST(WindowHost, FollowsTheControlsRectangleAndVisibility) {
  std::vector<Placement> placed;
  const auto previous = DuiLib::SetHostedWindowPlacer(
      [&placed](HWND window, HWND, const DuiLib::RECT& rc, bool child, bool show) {
        placed.push_back({window, rc, child, show});
      });
  HWND hosted = platform::CreateWindowHandle({"HostedWnd", "hosted"},
                                             [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  ASSERT_NE(hosted, nullptr);

  DuiLib::CWndUI host;
  EXPECT_FALSE(host.Attach(reinterpret_cast<HWND>(0x1234)));  // not a window: nothing placed
  host.SetPos({1, 2, 3, 4});
  EXPECT_TRUE(placed.empty());

  ASSERT_TRUE(host.Attach(hosted));
  host.SetPos({10, 20, 110, 70});
  host.SetVisible(false);
  host.SetVisible(true);
  host.SetInternVisible(false);
  ASSERT_EQ(placed.size(), 5u);
  EXPECT_EQ(placed[1].rc, (DuiLib::RECT{10, 20, 110, 70}));
  EXPECT_TRUE(placed[1].show);
  EXPECT_FALSE(placed[2].show);
  EXPECT_TRUE(placed[3].show);
  EXPECT_FALSE(placed[4].show);
  EXPECT_FALSE(placed[4].child);

  DestroyWindow(hosted);
  host.SetPos({0, 0, 5, 5});
  EXPECT_EQ(placed.size(), 5u);
  DuiLib::SetHostedWindowPlacer(previous);
}

}  // namespace
