// Image attribute strings, image files (PNG, SVG for a PNG name, missing,
// corrupt, unparsable SVG), the tinted drawing of DrawImageString and
// single-line labels drawn from their cached pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <cstdlib>

#include "dui/control/COptionUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/render/CRenderEngine.h"
#include "dui/render/UIPaintContext.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace DuiLib {
inline void PrintTo(const UIRect& rc, std::ostream* out) {
  *out << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}
}  // namespace DuiLib

namespace {

using namespace DuiLib;

// A 20 x 20 white disc on transparency, as SVG.
constexpr const char* kDiscSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
    R"(<circle cx="10" cy="10" r="10" fill="#FFFFFF"/></svg>)";

TEST(DrawInfoTest, AttributeStringsAndBareNames) {
  TDrawInfo info;
  info.Parse("Control/key.png");
  EXPECT_EQ(info.sImageName, "Control/key.png");  // a bare string is a file name

  info.Parse(
      "file='a b.svg' source='1,2,3,4' corner='4,5,6,7' dest='0,0,10,10' fade='300' "
      "mask='#FF00FF' hole='true' xtiled='true' ytiled='true' hsl='true' restype='PNG'");
  EXPECT_EQ(info.sImageName, "a b.svg");
  EXPECT_EQ(info.rcSource, (RECT{1, 2, 3, 4}));
  EXPECT_EQ(info.rcCorner, (RECT{4, 5, 6, 7}));
  EXPECT_EQ(info.rcDest, (RECT{0, 0, 10, 10}));
  EXPECT_EQ(info.uFade, 255);  // clamped
  EXPECT_EQ(info.dwMask, 0xFF00FFu);
  EXPECT_TRUE(info.bHole && info.bTiledX && info.bTiledY && info.bHSL);
  EXPECT_EQ(info.sResType, "PNG");

  info.Parse("res='b.png' mask='00FF00'", "dest='1,1,2,2'");  // "#" optional; modify applies
  EXPECT_EQ(info.sImageName, "b.png");
  EXPECT_EQ(info.dwMask, 0x00FF00u);
  EXPECT_EQ(info.rcDest, (RECT{1, 1, 2, 2}));
}

class ImageFileTest : public testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetResourcePath(folder.str().c_str());
    CRenderEngine::ResetImageCache();
    QImage red(8, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    red.save(QString::fromStdString((folder / "plain.png").string()));
    red.save(QString::fromStdString((folder / "both.png").string()));
    folder.WriteFile("both.svg", kDiscSvg);
    folder.WriteFile("disc.svg", kDiscSvg);
    folder.WriteFile("corrupt.png", "\x89PNG not really");
    folder.WriteFile("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\"");
  }
  void TearDown() override { CRenderEngine::ResetImageCache(); }

  // Draws an image string into a 40 x 40 transparent image.
  QImage Draw(const char* image, DWORD color = 0, BYTE brightness = 255, bool flag = false) {
    QImage out(40, 40, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    const RECT rc{0, 0, 40, 40};
    UIPaintContext context{&painter, nullptr, 1.0, rc};
    drew = CRenderEngine::DrawImageString(&context, nullptr, rc, rc, image, nullptr, color,
                                          brightness, flag);
    return out;
  }

  testsupport::TempFolder folder;
  bool drew = false;
};

TEST_F(ImageFileTest, PngNamesTakeASameStemSvgAndSvgsFollowTheScale) {
  EXPECT_TRUE(CRenderEngine::ResolveImagePath("plain.png").endsWith("plain.png"));
  EXPECT_TRUE(CRenderEngine::ResolveImagePath("both.png").endsWith("both.svg"));
  EXPECT_TRUE(CRenderEngine::ResolveImagePath((folder / "plain.png").string().c_str())
                  .endsWith("plain.png"));
  EXPECT_TRUE(CRenderEngine::ResolveImagePath("none.png").isEmpty());

  const TImageInfo* at96 = CRenderEngine::GetImageEx("both.png", nullptr, 0, 1.0);
  const TImageInfo* at144 = CRenderEngine::GetImageEx("both.png", nullptr, 0, 1.5);
  ASSERT_TRUE(at96 && at144);
  EXPECT_EQ(at96->image.size(), QSize(20, 20));
  EXPECT_EQ(at144->image.size(), QSize(30, 30));  // rasterised again, not scaled up
  EXPECT_EQ(at144->nX, 20);                       // the same size in layout units
  const TImageInfo* png = CRenderEngine::GetImageEx("plain.png", nullptr, 0, 1.5);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->image.size(), QSize(8, 4));
}

TEST_F(ImageFileTest, MissingCorruptAndUnparsableImagesDrawNothingAndAreTracedOnce) {
  testsupport::TraceCapture trace;
  for (const char* name : {"none.png", "corrupt.png", "broken.svg"}) {
    SCOPED_TRACE(name);
    for (int round = 0; round < 3; ++round) {
      const QImage image = Draw(name);
      EXPECT_FALSE(drew);
      EXPECT_EQ(image.pixel(20, 20), 0u);
    }
    EXPECT_EQ(trace.Count(name), 1u);
  }
}

TEST_F(ImageFileTest, FlagFillsTheAlphaWithTheColourAtTheBrightness) {
  const QImage plain = Draw("disc.svg");
  ASSERT_TRUE(drew);
  EXPECT_EQ(QColor::fromRgba(plain.pixel(20, 20)), QColor(255, 255, 255));

  // 0x00BBGGRR: 0x0000FF is red; brightness 128 is half opacity.
  const QImage tinted = Draw("disc.svg", 0x0000FF, 128, true);
  const QColor centre = QColor::fromRgba(tinted.pixel(20, 20));
  EXPECT_NEAR(centre.alpha(), 128, 2);
  EXPECT_EQ(qRed(tinted.pixel(20, 20)), qAlpha(tinted.pixel(20, 20)));  // premultiplied red
  EXPECT_EQ(qGreen(tinted.pixel(20, 20)), 0);
  EXPECT_EQ(qAlpha(tinted.pixel(1, 1)), 0);  // outside the disc stays clear

  const QImage unflagged = Draw("disc.svg", 0x0000FF, 128, false);
  EXPECT_EQ(QColor::fromRgba(unflagged.pixel(20, 20)), QColor(255, 255, 255));
}

// A key label is drawn from a picture of it made once per text, font,
// colour and scale; it must look as the glyphs drawn in place do, apart from
// rounding at the glyph edges, in every script and at both DPIs, and a
// second draw (from the kept picture) must equal the first.
// A locked option that is on (the active DPI stage's box) looks on: its
// selected image, dimmed, never the empty box that would say off.
TEST_F(ImageFileTest, ADisabledSelectedOptionDrawsItsSelectedLook) {
  folder.WriteFile("on.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                             R"(<rect width="40" height="40" fill="#FF0000"/></svg>)");
  folder.WriteFile("off.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                              R"(<rect width="40" height="40" fill="#0000FF"/></svg>)");
  struct Case {
    const char* name;
    bool enabled;
    bool selected;
    bool red;  // drawn from the selected image
  };
  const Case cases[] = {
      {"on", true, true, true},
      {"off", true, false, false},
      {"locked off", false, false, false},
      {"locked on", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCheckBoxUI box;
    box.SetAttribute("normalimage", "off.svg");
    box.SetAttribute("disabledimage", "off.svg");
    box.SetAttribute("selectedimage", "on.svg");
    box.SetEnabled(c.enabled);
    box.Selected(c.selected, false);
    box.SetPos({0, 0, 40, 40}, false);
    QImage out(40, 40, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    const RECT rc{0, 0, 40, 40};
    UIPaintContext context{&painter, nullptr, 1.0, rc};
    box.PaintStatusImage(&context);
    painter.end();
    const QColor middle = out.pixelColor(20, 20);
    EXPECT_EQ(middle.red() > 0, c.red);
    EXPECT_EQ(middle.blue() > 0, !c.red);
  }
}

TEST(LabelPictureTest, LabelsFromPicturesMatchTheGlyphsDrawnInPlace) {
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"latin", "Esc"}, {"chinese", "\u5927\u5199\u9501"},
                {"thai", "\u0e1b\u0e38\u0e48\u0e21"}, {"odd width", "Backspace"}};
  const DWORD colors[] = {0xFFD0D4DC, 0xFF40FF80};
  const QColor background(0x2A, 0x2E, 0x36);
  const RECT rc{3, 2, 78, 30};
  const UINT style = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
  for (const double scale : {1.0, 1.5}) {
    for (const auto& label : labels) {
      for (const DWORD color : colors) {
        SCOPED_TRACE(std::string(label.name) + " at scale " + std::to_string(scale) + " colour " +
                     std::to_string(color));
        const auto canvas = [&] {
          QImage image(static_cast<int>(90 * scale), static_cast<int>(40 * scale),
                       QImage::Format_ARGB32_Premultiplied);
          image.fill(background);
          return image;
        };
        const auto ours = [&] {
          QImage image = canvas();
          QPainter painter(&image);
          painter.scale(scale, scale);
          UIPaintContext context{&painter, nullptr, scale, rc};
          CRenderEngine::DrawText(&context, nullptr, rc, label.text, color, -1, style);
          return image;
        };
        QImage glyphs = canvas();
        {
          QPainter painter(&glyphs);
          painter.scale(scale, scale);
          const QFont font = CRenderEngine::GetFont(nullptr, -1);
          QStaticText text(QString::fromUtf8(label.text));
          text.setTextFormat(Qt::PlainText);
          text.prepare(painter.transform(), font);
          painter.setFont(font);
          painter.setPen(CRenderEngine::FromArgb(color));
          const double x = rc.left + (rc.right - rc.left - text.size().width()) / 2;
          const double y = rc.top + (rc.bottom - rc.top - text.size().height()) / 2;
          painter.drawStaticText(QPointF(x, y), text);
        }
        const QImage first = ours();
        const QImage second = ours();
        EXPECT_TRUE(first == second);
        // Glyph edges may round differently (text blended onto an opaque
        // background may be gamma-corrected, a picture cannot be); a glyph in
        // another place or shape shows as ink where the other has none.
        int worst = 0;
        int inked = 0;
        int misplaced = 0;
        const auto ink = [&](QRgb pixel) {
          return std::max({std::abs(qRed(pixel) - background.red()),
                           std::abs(qGreen(pixel) - background.green()),
                           std::abs(qBlue(pixel) - background.blue())});
        };
        for (int y = 0; y < glyphs.height(); ++y) {
          for (int x = 0; x < glyphs.width(); ++x) {
            const QRgb want = glyphs.pixel(x, y);
            const QRgb got = first.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(want) - qRed(got)),
                              std::abs(qGreen(want) - qGreen(got)),
                              std::abs(qBlue(want) - qBlue(got))});
            inked += ink(want) > 0;
            misplaced += (ink(want) > 64 && ink(got) < 24) || (ink(got) > 64 && ink(want) < 24);
          }
        }
        EXPECT_GT(inked, 20);  // the glyphs were there to compare
        EXPECT_EQ(misplaced, 0);
        EXPECT_LE(worst, 40);
      }
    }
  }
}

}  // namespace
