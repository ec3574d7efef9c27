// A frame's dirty rectangles collected, merged into bands, and a window
// repainted part by part drawing exactly what a full repaint draws.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "dui/core/CResourceManager.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/window/DirtyRects.h"
#include "dui/window/PaintBands.h"
#include "platform/message/MessageQueue.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

using namespace DuiLib;
using duitest::SkinTestWindow;

QRegion Union(const std::vector<QRect>& rects) {
  QRegion region;
  for (const QRect& rect : rects) region += rect;
  return region;
}

struct BandCase {
  const char* name;
  std::vector<QRect> dirty;
  std::vector<QRect> bands;
};

TEST(PaintBandsTest, MergesRowsOfSmallRectanglesIntoBandsUnderTheHeightLimit) {
  const std::vector<BandCase> cases = {
      {"nothing dirty", {}, {}},
      {"one rectangle", {QRect(5, 5, 40, 30)}, {QRect(5, 5, 40, 30)}},
      {"a row of keys with gaps",
       {QRect(10, 8, 32, 32), QRect(46, 8, 32, 32), QRect(150, 8, 32, 32)},
       {QRect(10, 8, 172, 32)}},
      {"two rows apart stay two bands",
       {QRect(10, 8, 32, 32), QRect(10, 44, 32, 32)},
       {QRect(10, 8, 32, 32), QRect(10, 44, 32, 32)}},
      {"rows that touch merge while short",
       {QRect(10, 0, 32, 40), QRect(10, 40, 32, 40)},
       {QRect(10, 0, 32, 80)}},
      {"rows that touch stay apart past the height",
       {QRect(10, 0, 32, 60), QRect(50, 60, 32, 60)},
       {QRect(10, 0, 32, 60), QRect(50, 60, 32, 60)}},
      {"far apart in one row",
       {QRect(0, 0, 20, 20), QRect(200, 0, 20, 20)},
       {QRect(0, 0, 20, 20), QRect(200, 0, 20, 20)}},
      // The region splits the tall rectangle into rows where the small one
      // begins and ends; its rows beside the small one join that band.
      {"a tall rectangle stays out of a band",
       {QRect(0, 0, 100, 300), QRect(150, 10, 20, 20)},
       {QRect(0, 0, 170, 30), QRect(0, 30, 100, 270)}},
      {"a later rectangle joins two bands",
       {QRect(0, 0, 20, 20), QRect(60, 0, 20, 20), QRect(0, 20, 80, 10)},
       {QRect(0, 0, 80, 30)}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QRegion dirty = Union(c.dirty);
    const std::vector<QRect> bands = PaintBands(dirty);
    EXPECT_EQ(Union(bands), Union(c.bands));
    EXPECT_EQ(bands.size(), c.bands.size());
    EXPECT_TRUE((dirty - Union(bands)).isEmpty());  // every dirty pixel repainted
  }
}

// The rectangles of a frame, taken in whatever order they came, make the
// region their one-by-one union makes; taking them empties the list.
TEST(DirtyRectsTest, TakesTheUnionOfWhatWasAddedInAnyOrder) {
  const struct {
    const char* name;
    std::vector<QRect> rects;
  } cases[] = {
      {"nothing", {}},
      {"an empty rectangle", {QRect(5, 5, 0, 10)}},
      {"one key", {QRect(10, 8, 32, 32)}},
      {"a row right to left",
       {QRect(150, 8, 32, 32), QRect(46, 8, 32, 32), QRect(10, 8, 32, 32)}},
      {"columns before rows",
       {QRect(10, 8, 32, 32), QRect(10, 44, 32, 32), QRect(46, 8, 32, 32), QRect(46, 44, 32, 32)}},
      {"keys that touch and overlap",
       {QRect(42, 8, 32, 32), QRect(10, 8, 32, 32), QRect(60, 20, 32, 32)}},
      {"a tall key beside a row",
       {QRect(10, 44, 32, 32), QRect(46, 8, 32, 68), QRect(10, 8, 32, 32), QRect(82, 8, 32, 32)}},
      {"the same key twice", {QRect(10, 8, 32, 32), QRect(10, 8, 32, 32)}},
      {"a key inside a panel", {QRect(20, 20, 10, 10), QRect(0, 0, 200, 100)}},
  };
  DirtyRects dirty;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QRect& rect : c.rects) dirty.Add(rect);
    EXPECT_EQ(dirty.IsEmpty(), Union(c.rects).isEmpty());
    EXPECT_EQ(dirty.Take(), Union(c.rects));
    EXPECT_TRUE(dirty.IsEmpty());
    EXPECT_TRUE(dirty.Take().isEmpty());
  }
}

// The keyboard page of the main window: a rounded window and panel with
// borders under rows of keys.
void OpenKeyboardPage(SkinTestWindow& window) {
  CPaintManagerUI::SetResourcePath((duitest::SourceFolder() + "skin/").c_str());
  ASSERT_TRUE(CResourceManager::GetInstance()->LoadLanguage("lan_en.xml"));
  window.onInit = [](SkinTestWindow& w) {
    CPaintManagerUI& pm = w.GetPaintManager();
    auto* pages = static_cast<CTabLayoutUI*>(pm.FindControl(skin::main_xml::device_switch));
    ASSERT_NE(pages, nullptr);
    CDialogBuilder builder;
    CControlUI* page = builder.Create("XML/DeviceXml/keyboarddevice.xml", nullptr, &w.m_standIns,
                                      &pm, pages);
    ASSERT_NE(page, nullptr);
    w.m_standIns.BuildPending(&pm);
    pages->SelectItem(page);
    pm.FindControl(skin::main_xml::No_device_Link)->SetVisible(false);
  };
  ASSERT_NE(window.Create(nullptr, "bands"), nullptr);
}

// Device rectangles of every key of the page, as a wave invalidates them.
QRegion KeyRects(CPaintManagerUI& pm, double scale) {
  QRegion keys;
  for (int i = 0;; ++i) {
    CControlUI* key = pm.FindControl(("key_" + std::to_string(i)).c_str());
    if (!key) break;
    const RECT rc = key->GetPos();
    keys += QRect(QPoint(std::lround(rc.left * scale), std::lround(rc.top * scale)),
                  QPoint(std::lround(rc.right * scale) - 1, std::lround(rc.bottom * scale) - 1));
  }
  return keys;
}

// Small tiles over the whole window, each painted on its own: many lie just
// inside a rounded panel's edge or cross its corner or border.
std::vector<QRect> Tiles(QSize size) {
  std::vector<QRect> tiles;
  for (int y = 0; y < size.height(); y += 5)
    for (int x = 0; x < size.width(); x += 7) tiles.emplace_back(x, y, 7, 5);
  return tiles;
}

// The largest difference of one colour channel between two images in a rectangle.
int LargestDifference(const QImage& a, const QImage& b, const QRect& rect) {
  int largest = 0;
  const QRect inside = rect & a.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (const int shift : {0, 8, 16, 24})
        largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
    }
  return largest;
}

TEST(WindowBandsTest, RepaintingPartsDrawsWhatAFullRepaintDraws) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    SkinTestWindow window("main.xml", dpi);
    OpenKeyboardPage(window);
    CPaintManagerUI& pm = window.GetPaintManager();
    const QImage full = RenderWindowImage(pm);
    const double scale = dpi / 96.0;
    // A picture scaled smoothly by a fractional factor is sampled from where
    // the clip begins: its pixels may differ by a step or two between parts.
    const int tolerance = dpi == 96 ? 0 : 3;
    const QRegion keys = KeyRects(pm, scale);
    ASSERT_GT(keys.rectCount(), 50);
    for (const std::vector<QRect>& parts : {PaintBands(keys), Tiles(full.size())}) {
      QImage repainted(full.size(), full.format());
      repainted.fill(0xFFFF00FF);  // anything a part leaves undrawn shows
      {
        QPainter painter(&repainted);
        PaintWindowRects(painter, pm, scale, parts);
      }
      int worst = 0;
      for (const QRect& part : parts) worst = std::max(worst, LargestDifference(repainted, full, part));
      EXPECT_LE(worst, tolerance) << "over " << parts.size() << " parts";
    }
    window.SendMessage(WM_CLOSE);
    platform::ProcessPendingMessages();
  }
}

// A window without alpha shows every pixel as drawn: what no control paints
// (the rounded corners, the gaps of a row of keys) takes the opaque base.
TEST(WindowBandsTest, AnOpaqueWindowsPixelsAreAllOpaque) {
  SkinTestWindow window("main.xml", 96);
  OpenKeyboardPage(window);
  CPaintManagerUI& pm = window.GetPaintManager();
  const QSize size(pm.GetClientSize().cx, pm.GetClientSize().cy);
  for (const bool tiles : {false, true}) {
    SCOPED_TRACE(tiles ? "in tiles" : "whole");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      PaintWindowRects(painter, pm, 1.0,
                       tiles ? Tiles(size) : std::vector<QRect>{QRect(QPoint(0, 0), size)},
                       nullptr, QColor(0xFF, 0x20, 0x20));
    }
    int clear = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) clear += qAlpha(image.pixel(x, y)) != 0xFF;
    EXPECT_EQ(clear, 0);
  }
  window.SendMessage(WM_CLOSE);
  platform::ProcessPendingMessages();
}

}  // namespace
