// The shell's windows as the screen shows them, at 96 and 144 DPI, saved as
// PNG for review: the main window's no-device view, the About window and a
// two-button message box.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QImage>

#include "AppTestSupport.h"
#include "app/CAboutWnd.h"
#include "app/CMsgWnd.h"
#include "dui/render/WindowRender.h"
#include "platform/message/MessageQueue.h"

using namespace apptest;

namespace {

QString ScreenshotFolder() {
  const QByteArray folder = qgetenv("TQ580_SCREENSHOT_DIR");
  const QString path = folder.isEmpty() ? QDir::tempPath() + "/tq580-screenshots" : QString(folder);
  QDir().mkpath(path);
  return path;
}

// A drawn window differs from a blank one in many pixels.
bool Drew(const QImage& image) {
  const QRgb first = image.pixel(image.width() / 2, image.height() - 2);
  long differing = 0;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) differing += image.pixel(x, y) != first;
  return differing > 200;
}

QImage Save(DuiLib::CPaintManagerUI& manager, const std::string& name, int dpi) {
  QImage image = DuiLib::RenderWindowImage(manager);
  image.save(ScreenshotFolder() + "/" + QString::fromStdString(name + "_" + std::to_string(dpi)) +
             ".png");
  return image;
}

class ShellScreenshotTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    LoadProgramSkin();
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
    static bool fontsLoaded = false;
    if (!fontsLoaded) {
      fontsLoaded = true;
      const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
      for (const char* file :
           {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
        QFontDatabase::addApplicationFont(fonts + "/" + file);
    }
  }
  void TearDown() override { DuiLib::CPaintManagerUI::SetAllDPI(96); }
};

TEST_P(ShellScreenshotTest, NoDeviceViewAboutAndMessageBox) {
  const int dpi = GetParam();
  FakeTrayState tray;
  auto previousTray = SetTrayIconFactory([&] { return std::make_unique<FakeTray>(&tray); });
  // A monitor that gives the DPI under test.
  auto previousScreen = platform::SetScreenGeometrySource([dpi]() -> platform::ScreenGeometry {
    if (dpi == 144) return {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
    return {{0, 0, 1366, 768}, {0, 0, 1366, 768}};
  });
  {
    RecordingMainWnd main;
    ASSERT_NE(main.Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572), nullptr);
    platform::ProcessPendingMessages();
    main.ApplyWindowPlacement();
    main.SendMessage(UWM_INSTANCE_ACTIVATE_MSG, 0, 0);
    EXPECT_EQ(main.GetDPI(), dpi);
    const QImage shot = Save(main.GetPaintManager(), "shell_nodevice", dpi);
    EXPECT_EQ(shot.width(), 1000 * dpi / 96);
    EXPECT_TRUE(Drew(shot));

    CAboutWnd about;
    ASSERT_NE(about.Create(main.GetHWND(), "  ", 0, 0, 0, 0, 800, 572), nullptr);
    about.SetVersion("V0104");
    about.GetPaintManager().SetDPI(dpi);
    EXPECT_TRUE(Drew(Save(about.GetPaintManager(), "shell_about", dpi)));

    CMsgWnd* box = CreateMessageBox(nullptr, nullptr, "message_text_22", dpi, true, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Drew(Save(box->GetPaintManager(), "shell_msgbox", dpi)));
    box->Close(0);
    platform::ProcessPendingMessages();
    ::DestroyWindow(main.GetHWND());
  }
  platform::MessageLoop();  // the quit the main window posted
  SetTrayIconFactory(previousTray);
  platform::SetScreenGeometrySource(previousScreen);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ShellScreenshotTest, testing::Values(96, 144));

}  // namespace
