// The shell's windows as the screen shows them, at 96 and 144 DPI and in each
// language, saved as PNG for review: the main window's no-device view, the
// About window, a two-button message box and the skin picker.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFile>
#include <QImage>
#include <QGlyphRun>
#include <QTextLayout>
#include <QXmlStreamReader>

#include <set>

#include "AppTestSupport.h"
#include "ScreenshotFolder.h"
#include "app/CAboutWnd.h"
#include "app/CMsgWnd.h"
#include "app/CSkinFrame.h"
#include "platform/settings/SettingsStore.h"
#include "storage/ShellServices.h"
#include "tests/support/TempFolder.h"
#include "dui/render/WindowRender.h"
#include "platform/message/MessageQueue.h"

using namespace apptest;

namespace {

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
    SeamedMainWnd main;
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

namespace {

// The main window, its skin picker and the About window in each language.
TEST(LanguageScreenshotTest, EveryLanguageWithItsOwnScript) {
  LoadProgramSkin();
  const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
  for (const char* file :
       {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
    QFontDatabase::addApplicationFont(fonts + "/" + file);
  EXPECT_TRUE(QFontDatabase::families().contains("Noto Sans Thai"));

  FakeTrayState tray;
  auto previousTray = SetTrayIconFactory([&] { return std::make_unique<FakeTray>(&tray); });
  auto previousScreen = platform::SetScreenGeometrySource([]() -> platform::ScreenGeometry {
    return {{0, 0, 1366, 768}, {0, 0, 1366, 768}};
  });
  testsupport::TempFolder temp;
  platform::SettingsStore store(temp / "settings.json");
  platform::SettingsStore* previousStore = ShellSettingsStore();
  SetShellSettingsStore(&store);
  {
    SeamedMainWnd main;
    ASSERT_NE(main.Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572), nullptr);
    platform::ProcessPendingMessages();
    main.ApplyWindowPlacement();
    main.SendMessage(UWM_INSTANCE_ACTIVATE_MSG, 0, 0);
    const char* names[] = {"uk", "en", "th", "cn"};
    for (int index = 0; index < 4; ++index) {
      SCOPED_TRACE(names[index]);
      main.ApplyLanguage(index);
      ASSERT_EQ(main.Language().Applied(), index);
      const std::string name = std::string("language_") + names[index];
      DuiLib::RenderWindowImage(main.GetPaintManager());  // lays the title bar out
      CSkinFrame* picker = CSkinFrame::Open(main.GetHWND(), main.GetPaintManager().FindControl("skinbtn"));
      ASSERT_NE(picker, nullptr);
      EXPECT_TRUE(Drew(Save(*picker->GetPaintManagerUI(), name + "_skin", 96)));
      picker->Close(0);
      CAboutWnd about;
      ASSERT_NE(about.Create(main.GetHWND(), "  ", 0, 0, 0, 0, 800, 572), nullptr);
      about.SetVersion("V0104");
      EXPECT_TRUE(Drew(Save(about.GetPaintManager(), name + "_about", 96)));
      EXPECT_TRUE(Drew(Save(main.GetPaintManager(), name + "_main", 96)));
      platform::ProcessPendingMessages();
    }
    ::DestroyWindow(main.GetHWND());
  }
  platform::MessageLoop();
  SetShellSettingsStore(previousStore);
  SetTrayIconFactory(previousTray);
  platform::SetScreenGeometrySource(previousScreen);
  DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
}

// Every text of every language file, shaped as the windows draw it (the
// private face first, then Qt's fallback), has a glyph for each character:
// nothing shows as a missing-glyph box.
TEST(LanguageScreenshotTest, EveryTextHasItsGlyphs) {
  const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
  for (const char* file :
       {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
    QFontDatabase::addApplicationFont(fonts + "/" + file);
  QFont face("Noto Sans Thai");
  face.setPixelSize(14);
  for (const char* file : {"lan_uk.xml", "lan_en.xml", "lan_th.xml", "lan_cn.xml"}) {
    QFile xml(QString::fromStdString(SourceFolder() + "skin/") + file);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << file;
    QXmlStreamReader reader(&xml);
    std::vector<QString> boxed;
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Text") continue;
      const QString text = reader.attributes().value("value").toString();
      QTextLayout layout(text, face);
      layout.beginLayout();
      while (layout.createLine().isValid()) {
      }
      layout.endLayout();
      for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
          if (glyph == 0) boxed.push_back(text);
    }
    EXPECT_FALSE(reader.hasError()) << file;
    EXPECT_TRUE(boxed.empty()) << file << ": " << boxed.size() << " texts with boxes, first \""
                               << (boxed.empty() ? std::string() : boxed[0].toStdString()) << "\"";
  }
}

}  // namespace
