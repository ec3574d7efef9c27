// A keyboard picture drawn with the skin's key images and labels: what the
// light preview repaints many times a second must look the same however warm
// the image and text caches are.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <functional>
#include <QPainter>
#include <string>

#include "controls/CDeviceKeyButtonUI.h"
#include "dui/render/CRenderEngine.h"
#include "dui/window/PaintBands.h"
#include "dui/render/WindowRender.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/RenderSupport.h"

namespace {

using controlstest::Page;
using DuiLib::CDeviceKeyButtonUI;
using DuiLib::RECT;

constexpr const char* kKeyImages =
    "normalimage=\"file='Control/key_normal.svg' corner='6,6,6,6'\" "
    "hotimage=\"file='Control/key_hot.svg' corner='6,6,6,6'\" "
    "pushedimage=\"file='Control/key_pushed.svg' corner='6,6,6,6'\" "
    "lightimage=\"file='Control/key_light.svg' corner='8,8,8,8'\" "
    "keysetimage=\"file='Control/key_set_mark.svg' corner='8,8,8,8'\" "
    "keyunsetimage=\"file='Control/key_edit_mark.svg' corner='8,8,8,8'\"";

// Odd positions put the keys on half pixels at DPI 144; the wide key and its
// long label take the nine-patch and text paths the small keys do not.
std::string KeyPicture(bool layered = false) {
  const struct {
    const char* pos;
    const char* text;
  } keys[] = {{"13,11,45,43", "Esc"},
              {"57,11,89,43", "F1"},
              {"101,11,133,43", "Q"},
              {"145,11,177,43", "W"},
              {"189,11,221,43", "E"},
              {"233,11,265,43", "R"},
              {"13,55,97,87", "Backspace Long"},
              {"109,55,141,87", ""}};
  std::string markup =
      "<Window><VerticalLayout><SelectPanel name=\"panel\" width=\"300\" height=\"100\" "
      "bkcolor=\"#FF1B1D23\" bordercolor=\"#FF2A2E36\" bordersize=\"1\" borderround=\"10,10\">";
  // An empty control under the keys: it draws nothing, but the keys no longer
  // know what lies under them and draw layer by layer.
  if (layered) markup += "<Control float=\"true\" pos=\"0,0,300,100\"/>";
  for (size_t i = 0; i < std::size(keys); ++i)
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" float=\"true\" pos=\"" +
              keys[i].pos + "\" text=\"" + keys[i].text + "\" textcolor=\"#FFD0D4DC\" " +
              kKeyImages + "/>";
  return markup + "</SelectPanel><Control/></VerticalLayout></Window>";
}

CDeviceKeyButtonUI* Key(Page& page, int i) {
  return page.Find<CDeviceKeyButtonUI>(("key_" + std::to_string(i)).c_str());
}

// Lit, unlit, marked (selected and unset), pressed, at brightness 0 and at odd colours.
void SetShownState(Page& page) {
  const struct {
    uint32_t color;
    uint8_t brightness;
    bool lit;
  } lights[] = {{0x0000FF, 200, true}, {0x00FF00, 255, false}, {0xFF8000, 255, true},
                {0x123456, 77, true},  {0x00FFFF, 128, true},  {0x0000FF, 0, true},
                {0xABCDEF, 201, true}, {0x010203, 255, true}};
  for (int i = 0; i < static_cast<int>(std::size(lights)); ++i)
    Key(page, i)->SetLightColor(lights[i].color, lights[i].brightness, lights[i].lit);
  Key(page, 2)->SetSetImageHidden(0);
  Key(page, 3)->SetUnsetImageHidden(0);
  Key(page, 3)->SetSetImageHidden(1);
}

TEST(KeyPictureRender, WarmCachesDrawWhatAColdStartDraws) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    Page page(KeyPicture());
    page.manager.SetDPI(dpi);
    page.manager.UpdateLayout();
    SetShownState(page);
    const RECT pressed = Key(page, 4)->GetPos();
    page.manager.InjectButtonDown({(pressed.left + pressed.right) / 2, pressed.top + 4});

    DuiLib::CRenderEngine::ResetImageCache();
    const QImage cold =
        controlstest::RenderToPng(page.manager, "key_picture_" + std::to_string(dpi));

    // Frames of other colours and marks, then the first state again.
    for (uint32_t frame = 1; frame <= 40; ++frame) {
      for (int i = 0; i < 8; ++i)
        Key(page, i)->SetLightColor((frame * 0x050301u + i * 0x0D0B07u) & 0xFFFFFF,
                                    static_cast<uint8_t>(frame * 6 + i), frame % 5 != 0);
      Key(page, 2)->SetSetImageHidden(static_cast<int>(frame % 2));
      DuiLib::RenderWindowImage(page.manager);
    }
    SetShownState(page);
    const QImage warm =
        DuiLib::RenderWindowImage(page.manager).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(warm == cold);
  }
}

// Keys over their panel's plain background are composed in one pass into an
// opaque picture; the pixels are those of drawing the background, the cap and
// the tinted light one after the other, half-pixel positions included.
TEST(KeyPictureRender, ComposedKeysMatchKeysDrawnLayerByLayer) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    QImage pictures[2];
    for (const bool layered : {false, true}) {
      Page page(KeyPicture(layered));
      page.manager.SetDPI(dpi);
      page.manager.UpdateLayout();
      SetShownState(page);
      const RECT hot = Key(page, 1)->GetPos();
      page.manager.InjectMouseMove({(hot.left + hot.right) / 2, hot.top + 4});
      const RECT pressed = Key(page, 4)->GetPos();
      page.manager.InjectButtonDown({(pressed.left + pressed.right) / 2, pressed.top + 4});
      QImage image = DuiLib::RenderWindowImage(page.manager);
      // Then a preview frame: new lights, repainted in a band over the first
      // row of keys as the window repaints it (the panel fills only between
      // keys that cover their rectangles).
      for (int i = 0; i < 6; ++i)
        Key(page, i)->SetLightColor(0x102030u * (i + 1), static_cast<uint8_t>(40 * i + 15), i != 3);
      const double scale = dpi / 96.0;
      const RECT first = Key(page, 0)->GetPos();
      const RECT last = Key(page, 5)->GetPos();
      const QRect band(QPoint(static_cast<int>(first.left * scale) - 3, static_cast<int>(first.top * scale) - 2),
                       QPoint(static_cast<int>(last.right * scale) + 3, static_cast<int>(last.bottom * scale) + 2));
      {
        // Whatever the band held before: every pixel of it must be painted.
        QPainter painter(&image);
        painter.fillRect(band, Qt::magenta);
        DuiLib::PaintWindowRects(painter, page.manager, scale, {band});
      }
      ASSERT_FALSE(image.pixelColor(band.topLeft()) == QColor(Qt::magenta));
      pictures[layered] = image.convertToFormat(QImage::Format_ARGB32);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
  }
}

// Keys, their labels and the panel's gaps are written straight into the
// painter's image where they land on whole pixels; the engine draws into an
// image of straight alpha itself. Both pictures are the same, half-pixel
// keys included.
TEST(KeyPictureRender, PixelsWrittenDirectlyMatchTheEngine) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    Page page(KeyPicture());
    page.manager.SetDPI(dpi);
    page.manager.UpdateLayout();
    SetShownState(page);
    const double scale = dpi / 96.0;
    const QSize size(static_cast<int>(800 * scale), static_cast<int>(600 * scale));
    QImage pictures[2];
    const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32};
    for (int i = 0; i < 2; ++i) {
      QImage image(size, formats[i]);
      image.fill(Qt::black);  // opaque, so both formats hold the same values
      DuiLib::RenderWindowRect(page.manager, image, RECT{0, 0, 800, 600});
      pictures[i] = image.convertToFormat(QImage::Format_ARGB32);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
  }
}

// A preview frame with the changed keys as the dirty region repaints them
// in bands and leaves the band's other pixels as the last frame left them
// (the window keeps them): the gaps between keys are not filled again, and
// the picture is what a full repaint draws.
TEST(KeyPictureRender, DirtyKeysRepaintWithoutTheirGaps) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    Page page(KeyPicture());
    page.manager.SetDPI(dpi);
    page.manager.UpdateLayout();
    SetShownState(page);
    QImage image = DuiLib::RenderWindowImage(page.manager);
    const double scale = dpi / 96.0;
    const auto pixels = [&](const RECT& r) {
      return QRectF(r.left * scale, r.top * scale, r.Width() * scale, r.Height() * scale)
          .toAlignedRect();
    };
    QRegion dirty;
    for (const int i : {0, 2, 5, 6}) {
      Key(page, i)->SetLightColor(0x405060u * (i + 1), static_cast<uint8_t>(30 * i + 20), true);
      dirty += pixels(Key(page, i)->GetPos());
    }
    // A mark in the gap between the first two keys: inside the band, outside
    // the dirty region.
    const RECT first = Key(page, 0)->GetPos();
    const RECT second = Key(page, 1)->GetPos();
    const QPoint gap(static_cast<int>((first.right + second.left) / 2 * scale),
                     static_cast<int>((first.top + first.bottom) / 2 * scale));
    const std::vector<QRect> bands = DuiLib::PaintBands(dirty);
    ASSERT_TRUE(std::any_of(bands.begin(), bands.end(), [&](const QRect& b) { return b.contains(gap); }));
    image.setPixelColor(gap, Qt::magenta);
    {
      QPainter painter(&image);
      DuiLib::PaintWindowRects(painter, page.manager, scale, bands, &dirty);
    }
    EXPECT_EQ(image.pixelColor(gap), QColor(Qt::magenta)) << "the gap was filled again";
    QImage full = DuiLib::RenderWindowImage(page.manager);
    full.setPixelColor(gap, Qt::magenta);
    EXPECT_TRUE(image.convertToFormat(QImage::Format_ARGB32) ==
                full.convertToFormat(QImage::Format_ARGB32));
  }
}

// Labels are kept as pictures per text, font, colour and scale: a change of
// DPI, of language (the texts) or of the skin's text colour while the
// picture is shown draws every label anew, as a page built in the new state
// from cold caches draws it.
TEST(KeyPictureRender, LabelsFollowDpiLanguageAndSkinChanges) {
  const struct {
    const char* what;
    std::function<void(Page&)> change;
  } changes[] = {
      {"DPI 96 to 144", [](Page& page) { page.manager.SetDPI(144); }},
      {"Chinese texts",
       [](Page& page) {
         for (int i = 0; i < 6; ++i) Key(page, i)->SetText(i % 2 ? "\u4E2D" : "\u6587\u5B57");
       }},
      {"Thai texts",
       [](Page& page) {
         for (int i = 0; i < 6; ++i) Key(page, i)->SetText(i % 2 ? "\u0E01" : "\u0E20\u0E32\u0E29\u0E32");
       }},
      {"text colour",
       [](Page& page) {
         for (int i = 0; i < 8; ++i) Key(page, i)->SetTextColor(0xFF20C060);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    Page shown(KeyPicture());
    shown.manager.SetDPI(96);
    shown.manager.UpdateLayout();
    SetShownState(shown);
    DuiLib::RenderWindowImage(shown.manager);  // labels cached in the old state
    change.change(shown);
    shown.manager.UpdateLayout();
    const QImage after =
        DuiLib::RenderWindowImage(shown.manager).convertToFormat(QImage::Format_ARGB32);

    DuiLib::CRenderEngine::ResetImageCache();
    Page fresh(KeyPicture());
    fresh.manager.SetDPI(96);
    change.change(fresh);
    fresh.manager.UpdateLayout();
    SetShownState(fresh);
    const QImage cold =
        DuiLib::RenderWindowImage(fresh.manager).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(after == cold);
  }
}

}  // namespace
