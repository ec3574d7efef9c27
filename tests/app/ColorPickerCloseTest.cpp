#include <gmock/gmock.h>

#include "AppTestSupport.h"
#include "app/Startup.h"
#include "panels/CColorSelectWnd.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

using namespace apptest;

namespace {

// The colour dialog's system close closes only the dialog, as About's does:
// the program runs on, and ends in order when it is ended.
TEST(ColorPickerCloseTest, SystemCloseClosesOnlyTheDialog) {
  LoadProgramSkin();
  testsupport::TraceCapture trace;
  testsupport::TempFolder data;
  FakeTrayState tray;
  auto previous = SetTrayIconFactory([&] { return std::make_unique<FakeTray>(&tray); });
  auto main = std::make_unique<SeamedMainWnd>();
  ASSERT_NE(main->Create(nullptr, "TQ580", 0, 0, 0, 0, 800, 572), nullptr);

  UINT result = 99;
  bool mainAliveAfterClose = false;
  platform::WindowDescription description;
  description.className = "OpenColour";
  HWND opener = nullptr;
  opener = platform::CreateWindowHandle(description, [&](HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER) {
      CColorSelectWnd picker(ColorOptionFile(data.str(), data.str()));
      picker.Create(main->GetHWND(), "PalletDialog", 0, 0, 0, 0, 800, 572);
      picker.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      result = picker.ShowModal();
      DebugOutput("colour closed");
      ::PostMessage(opener, WM_USER + 1, 0, 0);
    } else if (msg == WM_USER + 1) {
      mainAliveAfterClose = IsWindow(main->GetHWND());
      ::PostQuitMessage(0);
    }
    return LRESULT{0};
  });
  ::PostMessage(opener, WM_USER, 0, 0);
  RunMainLoop(*main);

  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(mainAliveAfterClose);
  EXPECT_FALSE(IsWindow(main->GetHWND()));
  EXPECT_EQ(tray.deleted, 1);
  const auto records = trace.records();
  const auto closed = std::find(records.begin(), records.end(), "colour closed");
  const auto quit = std::find(records.begin(), records.end(), "退出测试");
  ASSERT_NE(closed, records.end());
  ASSERT_NE(quit, records.end());
  EXPECT_LT(closed, quit);

  main.reset();
  ::DestroyWindow(opener);
  platform::MessageLoop();
  SetTrayIconFactory(previous);
}

}  // namespace
