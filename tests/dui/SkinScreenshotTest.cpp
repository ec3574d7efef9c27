// Renders the skin's windows from their layouts at 96 and 144 DPI in three
// languages and saves them as PNG for review; checks that each drew.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <cmath>

#include "dui/control/CComboUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/window/CMenuWnd.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

using namespace DuiLib;
using duitest::SaveScreenshot;
using duitest::SkinTestWindow;

void UseSkin(const std::string& language) {
  CPaintManagerUI::SetResourcePath((duitest::SourceFolder() + "skin/").c_str());
  static bool fontsLoaded = false;
  if (!fontsLoaded) {
    fontsLoaded = true;
    const QByteArray fonts = qgetenv("TQ580_FONT_DIR");
    for (const char* file :
         {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
      QFontDatabase::addApplicationFont(QString::fromLocal8Bit(fonts) + "/" + file);
  }
  ASSERT_TRUE(CResourceManager::GetInstance()->LoadLanguage(language.c_str()));
}

// Share of pixels that differ from the top-left pixel: a blank image has none.
double Coverage(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  long differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != first;
  return differing * 4.0 / (image.width() * image.height());
}

struct ShotCase {
  const char* name;
  const char* layout;
  const char* devicePage;  // built into "device_switch" when set
};

const ShotCase kShots[] = {
    {"main", "main.xml", nullptr},
    {"mouse", "main.xml", "XML/DeviceXml/mousedevice.xml"},
    {"keyboard", "main.xml", "XML/DeviceXml/keyboarddevice.xml"},
    {"mousepad", "main.xml", "XML/DeviceXml/mousepaddevice.xml"},
    {"headset", "main.xml", "XML/DeviceXml/hs6533device.xml"},
    {"msgbox", "msgwnd.xml", nullptr},
    {"about", "AboutWnd.xml", nullptr},
    {"settings", "setwnd.xml", nullptr},
    {"music", "music.xml", nullptr},
    {"palette", "PalletDialog.xml", nullptr},
    {"skinpicker", "skin.xml", nullptr},
};

struct Language {
  const char* code;
  const char* file;
};
const Language kLanguages[] = {{"en", "lan_en.xml"}, {"cn", "lan_cn.xml"}, {"th", "lan_th.xml"}};

TEST(SkinScreenshotTest, EveryWindowAndPageDrawsAtBothDpis) {
  for (const Language& language : kLanguages) {
    UseSkin(language.file);
    for (const ShotCase& shot : kShots) {
      for (const int dpi : {96, 144}) {
        SCOPED_TRACE(std::string(shot.name) + " " + language.code + " " + std::to_string(dpi));
        SkinTestWindow window(shot.layout, dpi);
        window.onInit = [&](SkinTestWindow& w) {
          CPaintManagerUI& pm = w.GetPaintManager();
          if (shot.devicePage) {
            auto* pages = static_cast<CTabLayoutUI*>(pm.FindControl("device_switch"));
            ASSERT_NE(pages, nullptr);
            CDialogBuilder builder;
            CControlUI* page = builder.Create(shot.devicePage, nullptr, &w.m_standIns, &pm, pages);
            ASSERT_NE(page, nullptr);
            w.m_standIns.BuildPending(&pm);
            pages->SelectItem(page);
            if (CControlUI* none = pm.FindControl("No_device_Link")) none->SetVisible(false);
          }
        };
        ASSERT_NE(window.Create(nullptr, "shot"), nullptr);
        const QImage image =
            SaveScreenshot(window.GetPaintManager(), std::string(shot.name) + "_" + language.code +
                                                         "_" + std::to_string(dpi));
        const SIZE client = window.GetPaintManager().GetClientSize();
        EXPECT_EQ(image.width(), std::lround(client.cx * dpi / 96.0));
        EXPECT_GT(Coverage(image), 0.02);
        window.SendMessage(WM_CLOSE);
        platform::ProcessPendingMessages();
      }
    }
  }
}

}  // namespace
