// Renders the skin's windows from their layouts at 96 and 144 DPI in three
// languages and saves them as PNG for review; checks that each drew. A combo
// drop-down and the macro action menu are drawn over the keyboard page where
// they open.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <algorithm>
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
    {"combo", "main.xml", "XML/DeviceXml/keyboarddevice.xml"},
    {"menu", "main.xml", "XML/DeviceXml/keyboarddevice.xml"},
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

// Draws a popup's own rendering over the window image at the popup's place;
// the image grows downwards where the popup reaches past the window.
void DrawPopupOver(QImage& image, CWindowWnd& owner, CPaintManagerUI& popup) {
  const RECT at = CWindowWnd::FromHandle(popup.GetPaintWindow())->GetHost()->GetScreenRect();
  const RECT origin = owner.GetHost()->GetScreenRect();
  const QPoint place(at.left - origin.left, at.top - origin.top);
  const QImage drawn = RenderWindowImage(popup);
  const int height = std::max(image.height(), place.y() + drawn.height());
  if (height > image.height()) {
    QImage taller(image.width(), height, image.format());
    taller.fill(Qt::transparent);
    QPainter(&taller).drawImage(0, 0, image);
    image = taller;
  }
  QPainter painter(&image);
  painter.drawImage(place, drawn);
}

// Opens the audio-effect combo of the lighting panel with its third item
// picked, or the action menu at the middle of the window; draws it over.
void OpenPopupOver(const std::string& kind, SkinTestWindow& window, QImage& image) {
  CPaintManagerUI& pm = window.GetPaintManager();
  CPaintManagerUI* popup = nullptr;
  if (kind == "combo") {
    pm.FindControl(skin::LightControl_xml::light_combo_AudiomodeSelectLayout)->SetVisible(true);
    auto* combo =
        static_cast<CComboUI*>(pm.FindControl(skin::LightControl_xml::light_combo_audiomodeSelect));
    combo->SelectItem1(2, false, false);
    pm.UpdateLayout();  // the combo has its place before it opens
    ASSERT_TRUE(combo->Activate());
    popup = combo->GetItemAt(0)->GetManager();
  } else {
    const SIZE client = pm.GetClientSize();
    const double scale = pm.GetDPIObj()->GetDPI() / 96.0;
    const RECT origin = window.GetHost()->GetScreenRect();
    const POINT at{origin.left + std::lround(client.cx / 2 * scale),
                   origin.top + std::lround(client.cy / 3 * scale)};
    CMenuWnd* menu = CMenuWnd::CreateMenu(nullptr, "XML/Menus/macro_action_menu.xml", at, &pm);
    ASSERT_NE(menu, nullptr);
    popup = &menu->GetPaintManager();
  }
  ASSERT_NE(popup, &pm);
  image = RenderWindowImage(pm);
  DrawPopupOver(image, window, *popup);
  if (kind == "combo")
    static_cast<CComboUI*>(pm.FindControl(skin::LightControl_xml::light_combo_audiomodeSelect))
        ->CloseDropDown();
  else
    CMenuWnd::DestroyMenu();
}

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
            auto* pages = static_cast<CTabLayoutUI*>(pm.FindControl(skin::main_xml::device_switch));
            ASSERT_NE(pages, nullptr);
            CDialogBuilder builder;
            CControlUI* page = builder.Create(shot.devicePage, nullptr, &w.m_standIns, &pm, pages);
            ASSERT_NE(page, nullptr);
            w.m_standIns.BuildPending(&pm);
            pages->SelectItem(page);
            if (CControlUI* none = pm.FindControl(skin::main_xml::No_device_Link))
              none->SetVisible(false);
          }
          if (CControlUI* text = pm.FindControl(skin::msgwnd_xml::MessageText))
            text->SetText(CResourceManager::GetInstance()->GetText("update_confirm_text"));
        };
        ASSERT_NE(window.Create(nullptr, "shot"), nullptr);
        window.ShowWindow(true, false);
        const std::string file =
            std::string(shot.name) + "_" + language.code + "_" + std::to_string(dpi);
        QImage image;
        if (shot.name == std::string("combo") || shot.name == std::string("menu")) {
          OpenPopupOver(shot.name, window, image);
          image.save(duitest::ScreenshotFolder() + "/" + QString::fromStdString(file) + ".png");
        } else {
          image = SaveScreenshot(window.GetPaintManager(), file);
        }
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
