// The program's controls painted into pictures (saved as PNG and read back)
// and checked pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <fstream>
#include <numbers>

#include "controls/CAudioRecordUI.h"
#include "controls/CChartViewUI.h"
#include "controls/CCircleProgressUI.h"
#include "controls/CCloudShareListItemUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/RenderSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using controlstest::Describe;
using controlstest::Near;
using controlstest::Page;
using controlstest::RenderToPng;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kGrey(128, 128, 128);
const QColor kNothing(0, 0, 0, 0);

// One control at the page's top left.
std::string PageWith(const std::string& control) {
  return "<Window><VerticalLayout>" + control + "<Control/></VerticalLayout></Window>";
}

// Solid pictures in a test folder, named by colour.
class Pictures {
 public:
  Pictures() {
    for (const auto& [name, color] : {std::pair{"black", kBlack},
                                      {"white", kWhite},
                                      {"red", kRed},
                                      {"green", kGreen},
                                      {"blue", kBlue}})
      controlstest::WriteSolidPicture(Path(name), color);
  }
  std::string Path(const std::string& name) const { return (folder / (name + ".png")).string(); }
  testsupport::TempFolder folder;
};

struct KeyCase {
  const char* name;
  bool lit;
  uint32_t color;  // 0x00BBGGRR
  uint8_t brightness;
  int unsetHidden;
  int setHidden;
  QColor centre;
};

TEST(KeyButtonPaint, LightThenUnsetThenSetOverTheButton) {
  Pictures pictures;
  const KeyCase cases[] = {
      {"plain key", false, 0x0000FF, 255, 1, 1, kBlack},
      {"not lit: the light never shows", false, 0x0000FF, 200, 1, 1, kBlack},
      {"lit red at full brightness", true, 0x0000FF, 255, 1, 1, kRed},
      {"lit red at brightness 200", true, 0x0000FF, 200, 1, 1, QColor(200, 0, 0)},
      {"lit green, red in the low byte is 0", true, 0x00FF00, 255, 1, 1, kGreen},
      {"lit at brightness 0", true, 0x0000FF, 0, 1, 1, kBlack},
      {"unset mark over the light", true, 0x0000FF, 255, 0, 1, kGreen},
      {"set mark over the unset mark", true, 0x0000FF, 255, 0, 0, kBlue},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(PageWith("<DeviceKeyButton name=\"key\" width=\"40\" height=\"40\" normalimage=\"" +
                       pictures.Path("black") + "\" lightimage=\"" + pictures.Path("white") +
                       "\" keyunsetimage=\"" + pictures.Path("green") + "\" keysetimage=\"" +
                       pictures.Path("blue") + "\"/>"));
    auto* key = page.Find<DuiLib::CDeviceKeyButtonUI>("key");
    ASSERT_NE(key, nullptr);
    key->SetLightColor(c.color, c.brightness, c.lit);
    key->SetUnsetImageHidden(c.unsetHidden);
    key->SetSetImageHidden(c.setHidden);
    const QImage image = RenderToPng(page.manager, "key_button");
    EXPECT_TRUE(Near(image.pixel(20, 20), c.centre)) << Describe(image.pixel(20, 20));
    EXPECT_TRUE(Near(image.pixel(45, 20), kNothing));  // nothing outside the key
  }
}

TEST(KeyButtonPaint, NameColourAttributeChangesNothing) {
  Pictures pictures;
  Page page(
      PageWith("<DeviceKeyButton name=\"key\" width=\"40\" height=\"40\" text=\"Esc\" "
               "normalimage=\"" +
               pictures.Path("black") + "\" lightimage=\"" + pictures.Path("white") + "\"/>"));
  auto* key = page.Find<DuiLib::CDeviceKeyButtonUI>("key");
  key->SetLightColor(0x0000FF, 180, true);
  const QImage before = RenderToPng(page.manager, "key_button_name_colour");
  for (const char* value : {"#FFFF0000", "00FF00", "garbage", ""})
    key->SetAttribute("gmnametextcolor", value);
  EXPECT_EQ(RenderToPng(page.manager, "key_button_name_colour"), before);
}

// A point of the ring at an angle clockwise from the positive x axis (90 is
// the bottom), in the middle of the ring's width.
QPoint RingPoint(int size, double degrees) {
  const double radius = size / 2.0 - DuiLib::CCircleProgressUI::kRingWidth / 2.0;
  const double a = degrees * std::numbers::pi / 180;
  return QPoint(static_cast<int>(std::lround(size / 2.0 + radius * std::cos(a))),
                static_cast<int>(std::lround(size / 2.0 + radius * std::sin(a))));
}

struct RingCase {
  const char* name;
  int min, max, value;
  std::vector<double> blue;  // angles inside the pie
  std::vector<double> grey;  // angles outside it
};

TEST(RingPaint, PieFromTheBottomClockwiseInsideAWhiteDisc) {
  const RingCase cases[] = {
      {"a quarter: bottom to left", 0, 100, 25, {100, 135, 170}, {80, 45, 0, 270, 190}},
      {"half", 0, 100, 50, {100, 180, 260}, {80, 0, 280}},
      {"full", 0, 100, 100, {0, 90, 180, 270}, {}},
      {"empty", 0, 100, 0, {}, {0, 90, 180, 270}},
      {"minimum counts", 50, 150, 75, {100, 135, 170}, {80, 190, 270}},
      {"max equals min: no pie", 40, 40, 40, {}, {0, 90, 135, 180, 270}},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(PageWith(R"(<CircleProgress name="ring" width="100" height="100" )"
                       R"(bkcolor="#FF808080" forecolor="#FF0000FF"/>)"));
    auto* ring = page.Find<DuiLib::CCircleProgressUI>("ring");
    ASSERT_NE(ring, nullptr);
    ring->SetMaxValue(c.max);
    ring->SetMinValue(c.min);
    ring->SetValue(c.value);
    const QImage image = RenderToPng(page.manager, "ring");
    for (const double angle : c.blue)
      EXPECT_TRUE(Near(image.pixel(RingPoint(100, angle)), kBlue))
          << angle << " " << Describe(image.pixel(RingPoint(100, angle)));
    for (const double angle : c.grey)
      EXPECT_TRUE(Near(image.pixel(RingPoint(100, angle)), kGrey))
          << angle << " " << Describe(image.pixel(RingPoint(100, angle)));
    EXPECT_TRUE(Near(image.pixel(50, 50), kWhite));
    EXPECT_TRUE(Near(image.pixel(50, 15), kWhite));  // 15 px in: inside the white disc
    EXPECT_TRUE(Near(image.pixel(2, 2), kNothing));  // the corner lies outside the disc
  }
}

TEST(RingPaint, BadForeColourKeepsThePreviousOne) {
  Page page(
      PageWith(R"(<CircleProgress name="ring" width="100" height="100" forecolor="#FF0000FF"/>)"));
  auto* ring = page.Find<DuiLib::CCircleProgressUI>("ring");
  ring->SetAttribute("forecolor", "blue-ish");
  EXPECT_EQ(ring->GetForeColor(), 0xFF0000FFu);
}

// Black columns of a row of the picture.
std::vector<int> BlackColumns(const QImage& image, int y, int width) {
  std::vector<int> columns;
  for (int x = 0; x < width; ++x)
    if (Near(image.pixel(x, y), kBlack)) columns.push_back(x);
  return columns;
}

TEST(WaveformPaint, SixHundredPixelsHoldThreeHundredLines) {
  Page page(PageWith(R"(<AudioRecord name="wave" width="600" height="400" bkcolor="#FF00FF00"/>)"));
  auto* wave = page.Find<DuiLib::CAudioRecordUI>("wave");
  ASSERT_NE(wave, nullptr);
  const QImage start = RenderToPng(page.manager, "waveform_start");
  // Samples 0..255 rise from nothing to 255 x 400 / 8192 = 12 pixels.
  EXPECT_FALSE(Near(start.pixel(0, 399), kBlack));
  EXPECT_TRUE(Near(start.pixel(2 * 255, 399), kBlack));
  EXPECT_TRUE(Near(start.pixel(2 * 255, 400 - 12), kBlack));
  EXPECT_TRUE(Near(start.pixel(2 * 255, 400 - 13), kWhite));  // white, not the bkcolor
  EXPECT_TRUE(Near(start.pixel(2 * 255 + 1, 399), kWhite));
  EXPECT_TRUE(Near(start.pixel(2 * 256, 399), kWhite));

  for (int i = 0; i < DuiLib::CAudioRecordUI::kSampleCount; ++i) wave->SetSample(i, 4096);
  wave->SetSample(1, 100000);  // beyond full scale: the whole height
  wave->SetSample(2, -50);     // below zero: no line
  const QImage half = RenderToPng(page.manager, "waveform");
  const std::vector<int> columns = BlackColumns(half, 399, 620);
  ASSERT_EQ(columns.size(), 299u);  // 300 lines, one of them empty
  for (int x : columns) EXPECT_EQ(x % 2, 0) << x;
  EXPECT_TRUE(Near(half.pixel(0, 200), kBlack));
  EXPECT_TRUE(Near(half.pixel(0, 199), kWhite));
  EXPECT_TRUE(Near(half.pixel(2, 0), kBlack));
  EXPECT_TRUE(Near(half.pixel(4, 399), kWhite));
  EXPECT_TRUE(Near(half.pixel(600, 399), kNothing));  // nothing past the control
  EXPECT_EQ(BlackColumns(half, 0, 620), std::vector<int>{2});
}

// The picture's x / 4 and y / 4 at a control point tell the source window.
QPoint SourceAt(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return QPoint(qRed(pixel), qGreen(pixel));
}
QPoint Quarter(long x, long y) { return QPoint(static_cast<int>(x / 4), static_cast<int>(y / 4)); }

TEST(PannablePicturePaint, DragMovesTheSourceWindowInsideThePicture) {
  testsupport::TempFolder folder;
  const std::string big =
      controlstest::WritePositionPicture((folder / "big.png").string(), 800, 600);
  Page page(PageWith("<HandImgSelectButton name=\"pan\" width=\"400\" height=\"300\" handimage=\"" +
                     big + "\"/>"));
  auto* pan = page.Find<DuiLib::CHandImgSelectButtonUI>("pan");
  ASSERT_NE(pan, nullptr);
  EXPECT_EQ(pan->GetImageSize().cx, 800);
  EXPECT_EQ(pan->GetImageSize().cy, 600);

  struct Step {
    const char* name;
    DuiLib::POINT from, to;
    const char* source;
  };
  const Step steps[] = {
      {"fitted", {0, 0}, {0, 0}, "0,0,400,300"},
      {"50 left", {200, 150}, {150, 150}, "50,0,450,300"},
      {"80 right: back to the left edge", {150, 150}, {230, 150}, "0,0,400,300"},
      {"far left: stops at the right edge", {390, 150}, {-200, 150}, "400,0,800,300"},
      {"far up: stops at the bottom edge", {200, 290}, {200, -200}, "400,300,800,600"},
      {"far right and down: back to the corner", {5, 5}, {900, 700}, "0,0,400,300"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.from.x != step.to.x || step.from.y != step.to.y) page.Drag(step.from, step.to);
    EXPECT_EQ(pan->GetDrawText(), "file='" + big + "' source='" + step.source + "'");
    DuiLib::RECT source;
    ASSERT_TRUE(DuiLib::ParseUIRect(step.source, source));
    const QImage image = RenderToPng(page.manager, "pannable_picture");
    EXPECT_EQ(SourceAt(image, 100, 100), Quarter(source.left + 100, source.top + 100));
    EXPECT_EQ(SourceAt(image, 396, 296), Quarter(source.left + 396, source.top + 296));
  }
  for (const controlstest::Notification& n : page.recorder.got)
    EXPECT_NE(n.type, "click");  // panning never clicks

  // Disabled, a drag pans nothing (not even from where the last drag began).
  pan->SetEnabled(false);
  page.Drag({200, 150}, {100, 100});
  EXPECT_EQ(pan->GetDrawText(), "file='" + big + "' source='0,0,400,300'");
}

TEST(PannablePicturePaint, SmallMissingAndCorruptPicturesUseTheBarePath) {
  testsupport::TempFolder folder;
  const std::string small =
      controlstest::WriteSolidPicture((folder / "small.png").string(), kRed, 200, 100);
  std::ofstream((folder / "corrupt.png").string()) << "not a picture";
  struct Case {
    const char* name;
    std::string path;
    DuiLib::SIZE size;
    QColor centre;
  };
  const Case cases[] = {
      {"smaller picture fills the control", small, {200, 100}, kRed},
      {"missing picture draws nothing", (folder / "missing.png").string(), {0, 0}, kNothing},
      {"corrupt picture draws nothing", (folder / "corrupt.png").string(), {0, 0}, kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(
        PageWith("<HandImgSelectButton name=\"pan\" width=\"400\" height=\"300\" handimage=\"" +
                 c.path + "\"/>"));
    auto* pan = page.Find<DuiLib::CHandImgSelectButtonUI>("pan");
    EXPECT_EQ(pan->GetDrawText(), c.path);
    EXPECT_EQ(pan->GetImageSize().cx, c.size.cx);
    EXPECT_EQ(pan->GetImageSize().cy, c.size.cy);
    page.Drag({200, 150}, {100, 100});  // nothing to pan
    EXPECT_EQ(pan->GetDrawText(), c.path);
    const QImage image = RenderToPng(page.manager, "pannable_small");
    EXPECT_TRUE(Near(image.pixel(200, 150), c.centre)) << Describe(image.pixel(200, 150));
    EXPECT_TRUE(Near(image.pixel(395, 295), c.centre));
  }
}

// A 100 x 80 picture button: its delete icon covers (70,51)-(90,71).
struct DeleteIconCase {
  const char* name;
  bool hidden;
  DuiLib::POINT pointer;    // where the pointer rests; outside the page: not hot
  const char* deleteImage;  // the one the pointer picked last
  QColor icon;              // the centre of the delete icon
};

TEST(PictureButtonPaint, DeleteIconOnlyWhileHotAndShown) {
  Pictures pictures;
  const DeleteIconCase cases[] = {
      {"hidden, pointer on the icon", true, {80, 60}, "green", kBlue},
      {"hidden, pointer on the picture", true, {20, 20}, "red", kBlue},
      {"shown, pointer on the icon: hot image", false, {80, 60}, "green", kGreen},
      {"shown, pointer on the picture: normal image", false, {20, 20}, "red", kRed},
      {"shown, pointer away: not hot", false, {500, 500}, "green", kBlue},
  };
  for (const DeleteIconCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(PageWith("<HandImgButton name=\"pic\" width=\"100\" height=\"80\" handimage=\"" +
                       pictures.Path("blue") + "\" deletenormalimage=\"" + pictures.Path("red") +
                       "\" deletehotimage=\"" + pictures.Path("green") + "\"/>"));
    auto* pic = page.Find<DuiLib::CHandImgButtonUI>("pic");
    pic->SetDeleteIconHidden(c.hidden);
    page.manager.InjectMouseMove({80, 60});
    page.manager.InjectMouseMove(c.pointer);
    // The pointer still picks the delete image while the icon is hidden.
    EXPECT_EQ(pic->GetCurrentDeleteImage(), pictures.Path(c.deleteImage));
    const QImage image = RenderToPng(page.manager, "picture_button");
    EXPECT_TRUE(Near(image.pixel(80, 61), c.icon)) << Describe(image.pixel(80, 61));
    EXPECT_TRUE(Near(image.pixel(20, 20), kBlue));
    EXPECT_TRUE(Near(image.pixel(95, 75), kBlue));  // outside the icon square
  }
}

TEST(PictureButtonPaint, ImageTextsPlaceTheirPicture) {
  Pictures pictures;
  testsupport::TempFolder folder;
  std::ofstream((folder / "corrupt.png").string()) << "\x89PNG garbage";
  const std::string blue = pictures.Path("blue");
  struct Case {
    const char* name;
    std::string image;
    QColor inside;   // at (20, 20)
    QColor outside;  // at (80, 60)
  };
  const Case cases[] = {
      {"bare path fills the button", blue, kBlue, kBlue},
      {"file with a destination", "file='" + blue + "' dest='0,0,50,40'", kBlue, kNothing},
      {"destination cut at the control's edge", "file='" + blue + "' dest='70,50,300,300'",
       kNothing, kBlue},
      {"destination outside the control", "file='" + blue + "' dest='200,200,300,300'", kNothing,
       kNothing},
      {"source inside the picture", "file='" + blue + "' source='0,0,10,10'", kBlue, kBlue},
      {"missing file", "file='" + (folder / "none.png").string() + "'", kNothing, kNothing},
      {"corrupt file", (folder / "corrupt.png").string(), kNothing, kNothing},
      {"skin file by relative name", "file='Control/key_light.svg' dest='0,0,50,40'", QColor(),
       kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(PageWith(R"(<HandImgButton name="pic" width="100" height="80"/>)"));
    page.Find("pic")->SetAttribute("handimage", c.image.c_str());
    const QImage image = RenderToPng(page.manager, "picture_button_texts");
    if (c.inside.isValid())
      EXPECT_TRUE(Near(image.pixel(20, 20), c.inside)) << Describe(image.pixel(20, 20));
    else
      EXPECT_NE(qAlpha(image.pixel(20, 20)), 0);
    EXPECT_TRUE(Near(image.pixel(80, 60), c.outside)) << Describe(image.pixel(80, 60));
  }
}

// A 300 x 200 chart on a dark background.
constexpr const char* kChart =
    R"(<ChartView name="chart" width="300" height="200" bkcolor="#FF202020" )";

DuiLib::CChartViewUI* ChartOn(Page& page) { return page.Find<DuiLib::CChartViewUI>("chart"); }

QColor PieColor(size_t index) { return QColor::fromRgba(DuiLib::CChartViewUI::PieColor(index)); }

TEST(ChartPaint, EmptyPiePaintsOnlyTheBase) {
  Page page(PageWith(std::string(kChart) + "/>"));
  const QImage image = RenderToPng(page.manager, "chart_empty");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      ASSERT_TRUE(Near(image.pixel(x, y), QColor(0x20, 0x20, 0x20), 0)) << x << "," << y;
}

struct PieCase {
  const char* name;
  std::vector<DuiLib::ChartItem> items;
  std::vector<std::pair<QPoint, int>> slices;  // a point and its slice's colour index
  std::vector<QPoint> noSlice;                 // points with no slice colour
};

TEST(ChartPaint, PieSlicesFromZeroDegreesWithALegend) {
  // The pie's box is (5,5)-(195,195): centre (100,100); the legend squares sit at x 205.
  const PieCase cases[] = {
      {"a quarter and the rest",
       {{"a", 1}, {"b", 3}},
       {{{142, 142}, 0}, {{58, 58}, 1}, {{142, 58}, 1}},
       {}},
      {"negative counts as nothing", {{"a", -2}, {"b", 2}}, {{{142, 142}, 1}, {{58, 58}, 1}}, {}},
      {"zero sum: no slices", {{"a", 0}, {"b", 0}}, {}, {{142, 142}, {58, 58}, {100, 100}}},
  };
  for (const PieCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(PageWith(std::string(kChart) + "/>"));
    for (const auto& item : c.items) ChartOn(page)->AddItem(item.name, item.value);
    const QImage image = RenderToPng(page.manager, "chart_pie");
    for (const auto& [point, index] : c.slices)
      EXPECT_TRUE(Near(image.pixel(point), PieColor(index))) << point.x() << "," << point.y();
    for (const QPoint& point : c.noSlice)
      for (size_t index = 0; index < 2; ++index)
        EXPECT_FALSE(Near(image.pixel(point), PieColor(index), 30))
            << point.x() << "," << point.y();
    // Legend rows: 18 high, 4 apart, centred: the block of two starts at y 80.
    EXPECT_TRUE(Near(image.pixel(214, 89), PieColor(0)));
    EXPECT_TRUE(Near(image.pixel(214, 111), PieColor(1)));
    EXPECT_TRUE(Near(image.pixel(214, 100), QColor(0x20, 0x20, 0x20)));
  }
}

struct HistogramCase {
  const char* name;
  const char* pillarWidth;
  std::vector<DuiLib::ChartItem> items;
  std::vector<QPoint> green;
};

TEST(ChartPaint, HistogramPillarsGuardTheirDivisions) {
  Pictures pictures;
  // Width 300, pillars 20 wide: gap (300 / 20) x 2 = 30; pillars at x 30 and 80.
  const HistogramCase cases[] = {
      {"two pillars", "20", {{"a", 5}, {"b", 10}}, {{40, 150}, {40, 101}, {90, 5}, {90, 195}}},
      {"zero pillar width", "0", {{"a", 5}, {"b", 10}}, {}},
      {"largest value zero", "20", {{"a", 0}, {"b", 0}}, {}},
      {"only negative values", "20", {{"a", -1}, {"b", -3}}, {}},
  };
  for (const HistogramCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(PageWith(std::string(kChart) +
                       "view=\"histpgram\" showtext=\"false\" pillarimage=\"" +
                       pictures.Path("green") + "\" pillarimagewidth=\"" + c.pillarWidth + "\"/>"));
    for (const auto& item : c.items) ChartOn(page)->AddItem(item.name, item.value);
    const QImage image = RenderToPng(page.manager, "chart_histogram");
    int greenPixels = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) greenPixels += Near(image.pixel(x, y), kGreen);
    for (const QPoint& point : c.green) EXPECT_TRUE(Near(image.pixel(point), kGreen)) << point.x();
    EXPECT_EQ(greenPixels, c.green.empty() ? 0 : 20 * 100 + 20 * 200);
    EXPECT_TRUE(Near(image.pixel(40, 99), QColor(0x20, 0x20, 0x20)));
  }
}

TEST(CloudShareItemPaint, FrameOnlyWhileHotAndNotSelected) {
  struct Case {
    const char* name;
    bool hot, selected;
    QColor edge;
  };
  const Case cases[] = {
      {"plain", false, false, QColor(0x20, 0x20, 0x20)},
      {"hot", true, false, kRed},
      {"hot and selected", true, true, QColor(0x20, 0x20, 0x40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(PageWith(R"(<List name="list" height="100" itembkcolor="#FF202020" )"
                       R"(itemselectedbkcolor="#FF202040" itemlinecolor="#FFFF0000">)"
                       R"(<CloudShareListItemUI name="item" height="30"/></List>)"));
    auto* item = page.Find<CCloudShareListItemUI>("item");
    ASSERT_NE(item, nullptr);
    if (c.selected) item->Select(true);
    DuiLib::TEventUI enter;
    enter.Type = c.hot ? DuiLib::UIEVENT_MOUSEENTER : DuiLib::UIEVENT_MOUSELEAVE;
    item->DoEvent(enter);
    const QImage image = RenderToPng(page.manager, "cloud_share_item");
    const DuiLib::RECT rc = item->GetPos();
    EXPECT_TRUE(Near(image.pixel(rc.left, (rc.top + rc.bottom) / 2), c.edge))
        << Describe(image.pixel(rc.left, (rc.top + rc.bottom) / 2));
    EXPECT_FALSE(Near(image.pixel(rc.left + 5, (rc.top + rc.bottom) / 2), kRed));
  }
}

TEST(ControlsPaint, ZeroSizeControlsDrawNothing) {
  Page page(R"(<Window><HorizontalLayout>
    <CircleProgress name="ring" width="0" height="0" value="50" bkcolor="#FF808080" forecolor="#FF0000FF"/>
    <AudioRecord name="wave" width="0" height="0"/>
    <ChartView name="chart" width="0" height="0" view="histpgram" pillarimagewidth="0"/>
    <HandImgSelectButton name="pan" width="0" height="0" handimage="/nonexistent/picture.png"/>
    <Control/>
  </HorizontalLayout></Window>)");
  auto* chart = page.Find<DuiLib::CChartViewUI>("chart");
  chart->AddItem("a", 1);
  const QImage image = RenderToPng(page.manager, "zero_size");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
  chart->SetAttribute("view", "pie");
  RenderToPng(page.manager, "zero_size");
}

TEST(PannablePictureCursor, NamesMapToCursorIdsAndUnknownNamesChangeNothing) {
  DuiLib::CHandImgSelectButtonUI button;
  button.SetAttribute("cursor", "hand");
  EXPECT_EQ(button.GetCursor(), 32649);
  button.SetAttribute("cursor", "sizeall");
  EXPECT_EQ(button.GetCursor(), 32646);
  button.SetAttribute("cursor", "pointer-ish");
  EXPECT_EQ(button.GetCursor(), 32646);
}

}  // namespace
