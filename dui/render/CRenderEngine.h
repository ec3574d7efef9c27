#pragma once

#include <span>

#include <QImage>
#include <QString>

#include "dui/CDuiString.h"
#include "dui/core/CControlUI.h"
#include "dui/core/UIDefs.h"
#include "dui/render/UIPaintContext.h"

namespace DuiLib {

class CPaintManagerUI;
using BYTE = unsigned char;

struct TImageInfo;
struct ComposedImage;

// What the last draw of an image attribute found: its picture and, for a
// small picture, its layout at the destination's size. Each field it was
// found for is kept, so a draw info changed or copied and changed never
// reuses a stale one; the render engine's generation ends it when the caches
// are emptied.
struct TDrawMemo {
  uint64_t generation = 0;    // 0: nothing found yet
  uint64_t resourcePath = 0;  // CPaintManagerUI::GetResourcePathSerial
  CDuiString imageName;
  DWORD mask = 0;
  RECT source;
  RECT corner;
  int flags = 0;
  double pixelScale = 0;
  const TImageInfo* image = nullptr;
  // The layout at one destination size (units), or null when too large.
  double width = -1;
  double height = -1;
  ComposedImage* composed = nullptr;
};

// An image attribute parsed: "file='a.svg' source='0,0,10,10' corner='2,2,2,2'"
// or a bare file name.
struct TDrawInfo {
  CDuiString sDrawString;
  CDuiString sImageName;
  CDuiString sResType;
  RECT rcDest;
  RECT rcSource;
  RECT rcCorner;
  DWORD dwMask = 0;
  BYTE uFade = 255;
  bool bHole = false;
  bool bTiledX = false;
  bool bTiledY = false;
  bool bHSL = false;
  // Filled and read by CRenderEngine::DrawImage on the painting thread.
  mutable TDrawMemo memo;

  void Parse(const CDuiString& image, const CDuiString& modify = CDuiString());
};

// A loaded picture. Sizes are layout units; the raster holds pixelScale
// pixels per unit (SVGs are rasterised at the window's scale, PNGs are 1:1).
struct TImageInfo {
  QImage image;
  int nX = 0;
  int nY = 0;
  double pixelScale = 1.0;
  bool bAlpha = false;
  DWORD dwMask = 0;
};

// Drawing of colours, borders, images and text with QPainter.
class CRenderEngine {
 public:
  // The picture of a file (relative to the resource path, or absolute), or
  // null when missing or unreadable (traced once per file). A ".png" name
  // takes a same-stem ".svg" beside it when there is one. Cached per file,
  // mask and scale; the cache lives until ResetImageCache.
  static const TImageInfo* GetImageEx(LPCTSTR file, LPCTSTR type = nullptr, DWORD mask = 0,
                                      double pixelScale = 1.0);
  static void ResetImageCache();
  // The file GetImageEx reads for a name, or empty when there is none.
  static QString ResolveImagePath(const CDuiString& name);

  // Draws with the draw info's corner, fade, hole, tiling and mask. With flag
  // set the image's alpha becomes a mask filled with color (0x00BBGGRR) at
  // opacity brightness / 255.
  static bool DrawImage(HDC hDC, const RECT& rcItem, const RECT& rcPaint, const TDrawInfo& info,
                        DWORD color = 0, BYTE brightness = 255, bool flag = false);
  static bool DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem,
                              const RECT& rcPaint, LPCTSTR image, LPCTSTR modify = nullptr,
                              DWORD color = 0, BYTE brightness = 255, bool flag = false);
  // A small picture filling rcItem (a key cap), with a second one tinted as
  // DrawImage's flag does over it (its light; none when null), drawn over an
  // opaque backdrop colour (0xFFRRGGBB) that every pixel under rcItem holds:
  // composed in one pass into an opaque picture and copied. Every pixel
  // comes out as drawing the backdrop and both images one after the other
  // would leave it. False (nothing drawn) when the pictures do not qualify
  // (not small, not filling rcItem, faded, missing) or the painter blends.
  static bool DrawOverBackdrop(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem,
                               const RECT& rcPaint, LPCTSTR image, LPCTSTR tinted,
                               DWORD backdrop, DWORD color, BYTE brightness);

  // Colours are 0xAARRGGBB.
  static void DrawColor(HDC hDC, const RECT& rc, DWORD color, SIZE round = {});
  // Fills rectangles given in device pixels (whatever the painter's world
  // transform) with an opaque colour (0xFFRRGGBB). Where the painter paints
  // into an image and its clip holds a rectangle wholly, the pixels are
  // written straight in: a fill of a few pixels costs the paint engine far
  // more than the pixels.
  static void FillOpaqueRects(QPainter& p, std::span<const QRect> rects, DWORD color);
  static void FillOpaqueRects(QPainter& p, const QRegion& rects, DWORD color) {
    FillOpaqueRects(p, std::span<const QRect>(rects.begin(), rects.end()), color);
  }
  // Fills the device pixels `rect` (layout units) only partly covers, so
  // that with what it covers wholly every pixel it touches is painted.
  static void FillAroundPixels(QPainter& p, const QRectF& rect, DWORD color);
  static void DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical,
                           SIZE round = {});
  static void DrawRect(HDC hDC, const RECT& rc, int size, DWORD color, SIZE round = {});
  // True when `area` lies inside rc clear of its rounded corners and of an
  // outline `size` units wide: a fill of the rounded rectangle covers it whole
  // and the outline misses it.
  static bool InsideEdges(const RECT& rc, SIZE round, int size, const QRectF& area);
  static void DrawLine(HDC hDC, const RECT& rc, int size, DWORD color);
  // A filled ellipse inside rc.
  static void DrawEllipse(HDC hDC, const RECT& rc, DWORD color);
  // A filled pie of the ellipse inside rc; angles in degrees, clockwise from
  // the positive x axis (90 is the bottom).
  static void DrawPie(HDC hDC, const RECT& rc, double startDegrees, double sweepDegrees,
                      DWORD color);

  // Text with the DT_ style bits; font is a paint manager font id (-1 default).
  static void DrawText(HDC hDC, CPaintManagerUI* manager, const RECT& rc, const CDuiString& text,
                       DWORD color, int font, UINT style);
  // A small HTML subset (b, i, u, font color, br) as rich text.
  static void DrawHtmlText(HDC hDC, CPaintManagerUI* manager, const RECT& rc,
                           const CDuiString& text, DWORD color, int font, UINT style);
  static QFont GetFont(CPaintManagerUI* manager, int font);

  // A BGR colour of the device code (0x00BBGGRR) as a Qt colour.
  static QColor FromBgr(DWORD bgr, int alpha = 255);
  static QColor FromArgb(DWORD argb);
};

QString ToQString(const CDuiString& text);
CDuiString FromQString(const QString& text);
QRectF ToQRect(const RECT& rc);

}  // namespace DuiLib
