#include "dui/render/CRenderEngine.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QStaticText>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextOption>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "dui/control/CLabelUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/files/FileRead.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

QString ToQString(const CDuiString& text) { return QString::fromUtf8(text.str()); }
CDuiString FromQString(const QString& text) { return CDuiString(text.toUtf8().toStdString()); }
QRectF ToQRect(const RECT& rc) {
  return QRectF(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// An image drawn at one size: its slices laid out once in device pixels, its
// alpha values (each once, and pixel by pixel) and a scratch for its tinted
// copy (the light of a key is tinted every frame).
struct ComposedImage {
  QImage image;
  std::vector<uint8_t> alphas;
  std::vector<uint8_t> alphaPlane;  // row by row, width bytes a row
  QImage tinted;
  // The picture over one opaque colour, and a scratch for it with a tinted
  // picture over that (DrawOverBackdrop).
  QRgb backdrop = 0;
  QImage onBackdrop;
  QImage lit;
  // onBackdrop with what a light of one layout and brightness leaves of it
  // (each pixel times 1 - the tinted light's alpha there), as runs of equal
  // light alpha and dimmed pixel, row by row (a key's light and cap are flat
  // inside their outlines, so a 48-pixel row holds a handful): a frame then
  // computes one value per run and adds the tinted light, not per pixel.
  struct Run {
    QRgb dimmed;
    uint16_t length;
    uint8_t alpha;
  };
  struct Dimmed {
    const ComposedImage* light = nullptr;
    int brightness = -1;
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns;  // where each row's runs begin; one more at the end
  };
  // A few brightness levels at once: a frame lights keys of one picture at
  // several (an unlit LED is level 0 among full ones), and one slot would be
  // laid out again key after key.
  std::array<Dimmed, 4> dimmed;
  size_t nextDimmed = 0;  // the slot a new level replaces
};

namespace {

// key='value' pairs; whitespace separates them.
std::vector<std::pair<std::string, std::string>> SplitDrawString(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    const size_t keyStart = i;
    while (i < text.size() && text[i] != '=' && text[i] != ' ') ++i;
    std::string key(text.substr(keyStart, i - keyStart));
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || text[i] != '=') break;
    ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || text[i] != '\'') break;
    ++i;
    const size_t valueStart = i;
    while (i < text.size() && text[i] != '\'') ++i;
    pairs.emplace_back(std::move(key), std::string(text.substr(valueStart, i - valueStart)));
    if (i < text.size()) ++i;
  }
  return pairs;
}

void ApplyPairs(TDrawInfo& info, std::string_view text) {
  for (const auto& [key, value] : SplitDrawString(text)) {
    const char* v = value.c_str();
    if (EqualsNoCase(key.c_str(), "file") || EqualsNoCase(key.c_str(), "res")) {
      info.sImageName = value;
    } else if (EqualsNoCase(key.c_str(), "restype")) {
      info.sResType = value;
    } else if (EqualsNoCase(key.c_str(), "dest")) {
      ParseUIRect(v, info.rcDest);
    } else if (EqualsNoCase(key.c_str(), "source")) {
      ParseUIRect(v, info.rcSource);
    } else if (EqualsNoCase(key.c_str(), "corner")) {
      ParseUIRect(v, info.rcCorner);
    } else if (EqualsNoCase(key.c_str(), "mask")) {
      ParseUIHex(value, info.dwMask);
    } else if (EqualsNoCase(key.c_str(), "fade")) {
      int fade = 0;
      if (ParseUIInt(v, fade)) info.uFade = static_cast<BYTE>(std::clamp(fade, 0, 255));
    } else if (EqualsNoCase(key.c_str(), "hole")) {
      info.bHole = ParseUIBool(v);
    } else if (EqualsNoCase(key.c_str(), "xtiled")) {
      info.bTiledX = ParseUIBool(v);
    } else if (EqualsNoCase(key.c_str(), "ytiled")) {
      info.bTiledY = ParseUIBool(v);
    } else if (EqualsNoCase(key.c_str(), "hsl")) {
      info.bHSL = ParseUIBool(v);
    }
  }
}

struct ImageCache {
  std::mutex mutex;
  std::map<std::tuple<std::string, DWORD, int>, std::unique_ptr<TImageInfo>> images;
  std::set<std::string> failed;  // traced once each
  // Names resolved to files, by resource folder and name, so a paint asks the
  // file system nothing (a missing file is looked for again: it may come).
  struct Resolved {
    QString path;
    std::string cacheKey;  // the path as the picture cache's key
    bool svg = false;
    // (mask, scale) -> picture, so a draw finds its picture with one lookup.
    std::vector<std::tuple<DWORD, int, const TImageInfo*>> pictures;
  };
  std::unordered_map<std::string, Resolved> resolved;
  std::map<std::tuple<const TImageInfo*, int, int, std::array<double, 4>, std::array<long, 5>>,
           ComposedImage>
      composed;
};

ImageCache& Cache() {
  static ImageCache cache;
  return cache;
}

// Moves on whenever pictures or layouts are dropped, ending every draw memo.
std::atomic<uint64_t> g_cacheGeneration{1};

bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }

void ApplyMask(QImage& image, DWORD mask) {
  // The mask colour (0x00RRGGBB of the file's pixels) becomes transparent.
  const QRgb key = 0xFF000000 | (mask & 0xFFFFFF);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000) == key) line[x] = 0;
  }
}

// Skin pictures and a background the user picked are files like any other:
// read by the one reading rule, never waited on, bounded.
constexpr size_t kMaxImageFileSize = 64 * 1024 * 1024;

std::unique_ptr<TImageInfo> LoadImage(const QString& path, DWORD mask, double pixelScale) {
  const platform::FileReadResult read =
      platform::ReadWholeFile(path.toStdString(), kMaxImageFileSize);
  if (!read.Read()) {
    DebugOutput("skin: cannot read the picture " + path.toStdString() + ": " +
                platform::DescribeReadFailure(read, kMaxImageFileSize) + "\n");
    return nullptr;
  }
  const QByteArray bytes =
      QByteArray::fromRawData(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
  auto info = std::make_unique<TImageInfo>();
  info->dwMask = mask;
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid()) return nullptr;
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) return nullptr;
    info->nX = size.width();
    info->nY = size.height();
    info->pixelScale = pixelScale;
    QImage raster(QSize(static_cast<int>(std::ceil(size.width() * pixelScale)),
                        static_cast<int>(std::ceil(size.height() * pixelScale))),
                  QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    QPainter painter(&raster);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(raster.size())));
    painter.end();
    info->image = std::move(raster);
    info->bAlpha = true;
    return info;
  }
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) return nullptr;
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (mask) ApplyMask(image, mask);
  info->bAlpha = image.hasAlphaChannel();
  info->nX = image.width();
  info->nY = image.height();
  info->pixelScale = 1.0;
  info->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return info;
}

// The composed picture's alpha values, each once and pixel by pixel.
void ListAlphas(ComposedImage& composed) {
  const QImage& image = composed.image;
  bool seen[256] = {};
  composed.alphaPlane.resize(static_cast<size_t>(image.width()) * image.height());
  uint8_t* plane = composed.alphaPlane.data();
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      *plane = static_cast<uint8_t>(line[x] >> 24);
      seen[*plane++] = true;
    }
  }
  composed.alphas.clear();
  for (int alpha = 0; alpha < 256; ++alpha)
    if (seen[alpha]) composed.alphas.push_back(static_cast<uint8_t>(alpha));
}

// Every alpha value (or those listed) as the premultiplied pixel of the colour
// (0x00BBGGRR) at brightness / 255 under that alpha.
void FillTintTable(QRgb (&table)[256], DWORD bgr, BYTE brightness,
                   const std::vector<uint8_t>* alphas) {
  const uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  const auto fill = [&](uint32_t alpha) {
    const uint32_t a = (alpha * brightness + 127) / 255;
    table[alpha] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) |
                   ((b * a + 127) / 255);
  };
  if (alphas) {
    for (const uint8_t alpha : *alphas) fill(alpha);
  } else {
    for (uint32_t alpha = 0; alpha < 256; ++alpha) fill(alpha);
  }
}

void UseTintTarget(const QImage& source, QImage& target) {
  if (target.size() != source.size() || target.format() != QImage::Format_ARGB32_Premultiplied)
    target = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
}

// The picture's alpha as a mask filled with the colour (0x00BBGGRR) at
// brightness / 255, written into target (same size): one pass, no painter.
void FillTinted(const QImage& source, QImage& target, DWORD bgr, BYTE brightness) {
  UseTintTarget(source, target);
  // Every source alpha maps to one premultiplied pixel: a table, then one
  // lookup per pixel.
  QRgb table[256];
  FillTintTable(table, bgr, brightness, nullptr);
  const int width = source.width();
  const int height = source.height();
  const qsizetype inStride = source.bytesPerLine();
  const qsizetype outStride = target.bytesPerLine();
  const uchar* inBits = source.constBits();
  uchar* outBits = target.bits();
  for (int y = 0; y < height; ++y) {
    const QRgb* __restrict in = reinterpret_cast<const QRgb*>(inBits + y * inStride);
    QRgb* __restrict out = reinterpret_cast<QRgb*>(outBits + y * outStride);
    for (int x = 0; x < width; ++x) out[x] = table[in[x] >> 24];
  }
}

// The same for a composed picture into its scratch. The table holds only the
// picture's alpha values (filling all 256 costs more than the lookups), and
// they are read from the byte plane: reading the pixels themselves, as far
// apart as the scratch's, made loads wait on unrelated stores.
void FillTinted(ComposedImage& composed, DWORD bgr, BYTE brightness) {
  UseTintTarget(composed.image, composed.tinted);
  QRgb table[256];
  FillTintTable(table, bgr, brightness, &composed.alphas);
  const int width = composed.tinted.width();
  const int height = composed.tinted.height();
  const qsizetype stride = composed.tinted.bytesPerLine();
  const uint8_t* __restrict in = composed.alphaPlane.data();
  uchar* row = composed.tinted.bits();
  for (int y = 0; y < height; ++y, row += stride, in += width) {
    QRgb* __restrict out = reinterpret_cast<QRgb*>(row);
    for (int x = 0; x < width; ++x) out[x] = table[in[x]];
  }
}

// Draws the picture (source part, in picture units) into a rectangle with the
// draw info's corners, hole and tiling.
void PaintSlices(QPainter& p, const QImage& raster, double s, const QRectF& to, const QRectF& from,
                 const TDrawInfo& info) {
  const auto blit = [&](QRectF dest, QRectF part, bool tileX, bool tileY) {
    if (dest.width() <= 0 || dest.height() <= 0 || part.width() <= 0 || part.height() <= 0) return;
    const QRectF src(part.x() * s, part.y() * s, part.width() * s, part.height() * s);
    if (!tileX && !tileY) {
      p.drawImage(dest, raster, src);
      return;
    }
    const double stepX = tileX ? part.width() : dest.width();
    const double stepY = tileY ? part.height() : dest.height();
    p.save();
    p.setClipRect(dest, Qt::IntersectClip);
    for (double y = dest.top(); y < dest.bottom(); y += stepY)
      for (double x = dest.left(); x < dest.right(); x += stepX)
        p.drawImage(QRectF(x, y, stepX, stepY), raster, src);
    p.restore();
  };

  const RECT& c = info.rcCorner;
  if (!c.left && !c.top && !c.right && !c.bottom) {
    blit(to, from, info.bTiledX, info.bTiledY);
    return;
  }
  // Nine-patch: corners keep their size, edges stretch one way, the middle both.
  const double xs[4] = {to.left(), to.left() + c.left, to.right() - c.right, to.right()};
  const double ys[4] = {to.top(), to.top() + c.top, to.bottom() - c.bottom, to.bottom()};
  const double sx[4] = {from.left(), from.left() + c.left, from.right() - c.right, from.right()};
  const double sy[4] = {from.top(), from.top() + c.top, from.bottom() - c.bottom, from.bottom()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (info.bHole && row == 1 && col == 1) continue;
      blit(QRectF(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1])),
           QRectF(QPointF(sx[col], sy[row]), QPointF(sx[col + 1], sy[row + 1])),
           info.bTiledX && col == 1, info.bTiledY && row == 1);
    }
}

// Small pictures (key caps, icons) are laid out once per size and drawn with
// one blit; larger ones are drawn slice by slice each time.
constexpr int kComposedMaxPixels = 128 * 128;
constexpr size_t kComposedMaxEntries = 512;

ComposedImage* Composed(const TImageInfo& image, const QRectF& from, const TDrawInfo& info,
                        QSizeF units, double s) {
  const QSize pixels(static_cast<int>(std::lround(units.width() * s)),
                     static_cast<int>(std::lround(units.height() * s)));
  if (pixels.isEmpty() || pixels.width() * pixels.height() > kComposedMaxPixels) return nullptr;
  const RECT& c = info.rcCorner;
  ImageCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  const auto key =
      std::make_tuple(&image, pixels.width(), pixels.height(),
                      std::array<double, 4>{from.x(), from.y(), from.width(), from.height()},
                      std::array<long, 5>{c.left, c.top, c.right, c.bottom,
                                          info.bHole | (info.bTiledX << 1) | (info.bTiledY << 2)});
  if (const auto it = cache.composed.find(key); it != cache.composed.end()) return &it->second;
  if (cache.composed.size() >= kComposedMaxEntries) {
    cache.composed.clear();
    g_cacheGeneration.fetch_add(1, std::memory_order_relaxed);
  }
  ComposedImage& entry = cache.composed[key];
  entry.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  entry.image.fill(Qt::transparent);
  QPainter painter(&entry.image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Layout units as the window paints them, so the corners keep their size.
  painter.scale(pixels.width() / units.width(), pixels.height() / units.height());
  PaintSlices(painter, image.image, image.pixelScale, QRectF(QPointF(0, 0), units), from, info);
  painter.end();
  ListAlphas(entry);
  return &entry;
}

}  // namespace

void TDrawInfo::Parse(const CDuiString& image, const CDuiString& modify) {
  *this = TDrawInfo();
  sDrawString = image;
  const std::string_view text = image.view();
  if (text.find('\'') == std::string_view::npos) {
    sImageName = image;  // a bare file name
  } else {
    ApplyPairs(*this, text);
  }
  if (!modify.IsEmpty()) ApplyPairs(*this, modify.view());
}

QString CRenderEngine::ResolveImagePath(const CDuiString& name) {
  QString file = ToQString(name).trimmed();
  file.replace('\\', '/');
  if (file.isEmpty()) return QString();
  QString path =
      QFileInfo(file).isAbsolute() ? file : ToQString(CPaintManagerUI::GetResourcePath()) + file;
  if (path.endsWith(".png", Qt::CaseInsensitive)) {
    const QString svg = path.left(path.size() - 4) + ".svg";
    if (FileExists(svg)) return svg;
  }
  return FileExists(path) ? path : QString();
}

const TImageInfo* CRenderEngine::GetImageEx(LPCTSTR file, LPCTSTR, DWORD mask, double pixelScale) {
  if (!file || !*file) return nullptr;
  ImageCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  const std::string name = CPaintManagerUI::GetResourcePath().str() + '\x01' + file;
  auto resolved = cache.resolved.find(name);
  if (resolved == cache.resolved.end()) {
    ImageCache::Resolved entry;
    entry.path = ResolveImagePath(file);
    if (entry.path.isEmpty()) {
      if (cache.failed.insert(file).second)
        DebugOutput("skin: image \"" + std::string(file) + "\" is missing or unreadable\n");
      return nullptr;
    }
    entry.cacheKey = entry.path.toStdString();
    entry.svg = entry.path.endsWith(".svg", Qt::CaseInsensitive);
    resolved = cache.resolved.emplace(name, std::move(entry)).first;
  }
  const QString& path = resolved->second.path;
  const int scaleKey = resolved->second.svg ? static_cast<int>(std::lround(pixelScale * 100)) : 100;
  for (const auto& [pictureMask, pictureScale, picture] : resolved->second.pictures)
    if (pictureMask == mask && pictureScale == scaleKey) return picture;
  const auto key = std::make_tuple(resolved->second.cacheKey, mask, scaleKey);
  if (const auto it = cache.images.find(key); it != cache.images.end()) {
    resolved->second.pictures.emplace_back(mask, scaleKey, it->second.get());
    return it->second.get();
  }
  std::unique_ptr<TImageInfo> loaded = LoadImage(path, mask, scaleKey / 100.0);
  if (!loaded) {
    if (cache.failed.insert(file).second)
      DebugOutput("skin: image \"" + std::string(file) + "\" is missing or unreadable\n");
    cache.images[key] = nullptr;  // a file that does not decode is not read again
    return nullptr;
  }
  return (cache.images[key] = std::move(loaded)).get();
}

void CRenderEngine::ResetImageCache() {
  ImageCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.composed.clear();
  cache.images.clear();
  cache.resolved.clear();
  g_cacheGeneration.fetch_add(1, std::memory_order_relaxed);
}

QColor CRenderEngine::FromBgr(DWORD bgr, int alpha) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, alpha);
}

QColor CRenderEngine::FromArgb(DWORD argb) {
  return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

namespace {

int MemoFlags(const TDrawInfo& info) {
  return info.bHole | (info.bTiledX << 1) | (info.bTiledY << 2);
}

// The memo's picture when it was found for this draw info, scale and caches.
bool MemoHolds(const TDrawInfo& info, double pixelScale) {
  const TDrawMemo& memo = info.memo;
  return memo.generation == g_cacheGeneration.load(std::memory_order_relaxed) &&
         memo.resourcePath == CPaintManagerUI::GetResourcePathSerial() &&
         memo.pixelScale == pixelScale && memo.mask == info.dwMask &&
         memo.source == info.rcSource && memo.corner == info.rcCorner &&
         memo.flags == MemoFlags(info) && memo.imageName == info.sImageName;
}

void Remember(const TDrawInfo& info, double pixelScale, const TImageInfo* image,
              uint64_t generation) {
  TDrawMemo& memo = info.memo;
  memo.generation = generation;
  memo.resourcePath = CPaintManagerUI::GetResourcePathSerial();
  memo.imageName = info.sImageName;
  memo.mask = info.dwMask;
  memo.source = info.rcSource;
  memo.corner = info.rcCorner;
  memo.flags = MemoFlags(info);
  memo.pixelScale = pixelScale;
  memo.image = image;
  memo.width = memo.height = -1;
  memo.composed = nullptr;
}

}  // namespace

namespace {

// What a draw of one draw info needs: the picture, where from and where to,
// and its layout at that size when it is small.
struct PreparedDraw {
  const TImageInfo* image = nullptr;
  QRectF to;
  QRectF from;
  ComposedImage* composed = nullptr;
};

enum class Prepared { kMissing, kNothing, kReady };

Prepared PrepareDraw(HDC hDC, const RECT& rcItem, const RECT& rcPaint, const TDrawInfo& info,
                     PreparedDraw& out) {
  // A key picture draws the same few images a hundred times a frame: the
  // picture and its layout found by the last draw are kept in the draw info.
  const bool remembered = MemoHolds(info, hDC->pixelScale);
  const TImageInfo* image = info.memo.image;
  if (!remembered) {
    const uint64_t generation = g_cacheGeneration.load(std::memory_order_relaxed);
    image = CRenderEngine::GetImageEx(info.sImageName.GetData(), info.sResType.GetData(),
                                      info.dwMask, hDC->pixelScale);
    if (!image) return Prepared::kMissing;
    Remember(info, hDC->pixelScale, image, generation);
  }

  RECT dest = rcItem;
  if (info.rcDest.left || info.rcDest.top || info.rcDest.right || info.rcDest.bottom) {
    dest = {rcItem.left + info.rcDest.left, rcItem.top + info.rcDest.top,
            rcItem.left + info.rcDest.right, rcItem.top + info.rcDest.bottom};
    dest.right = std::min(dest.right, rcItem.right);
    dest.bottom = std::min(dest.bottom, rcItem.bottom);
  }
  if (dest.IsEmpty() || !dest.Intersects(rcItem) || !dest.Intersects(rcPaint))
    return Prepared::kNothing;

  RECT source = info.rcSource;
  if (!source.left && !source.top && !source.right && !source.bottom)
    source = {0, 0, image->nX, image->nY};
  source.right = std::min<long>(source.right, image->nX);
  source.bottom = std::min<long>(source.bottom, image->nY);
  if (source.IsEmpty()) return Prepared::kNothing;

  out.image = image;
  out.to = ToQRect(dest);
  out.from = ToQRect(source);
  const double s = hDC->pixelScale > 0 ? hDC->pixelScale : 1.0;
  TDrawMemo& memo = info.memo;
  if (memo.width != out.to.width() || memo.height != out.to.height()) {
    memo.composed = Composed(*image, out.from, info, out.to.size(), s);
    // Making room may have emptied the layout cache (ending other memos); the
    // picture and this layout stay valid.
    memo.generation = g_cacheGeneration.load(std::memory_order_relaxed);
    memo.width = out.to.width();
    memo.height = out.to.height();
  }
  out.composed = memo.composed;
  return Prepared::kReady;
}

// x * a / 255 per channel of a premultiplied pixel, rounded as the raster
// engine's source-over blend rounds it (so a pixel composed here equals the
// one the engine's blend leaves).
inline uint32_t ByteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xFF00FFu) * a;
  t = (t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8;
  t &= 0xFF00FFu;
  x = ((x >> 8) & 0xFF00FFu) * a;
  x = x + ((x >> 8) & 0xFF00FFu) + 0x800080u;
  x &= 0xFF00FF00u;
  return x | t;
}

// count copies of one pixel, four to a store where the row allows.
inline void FillPixels(QRgb* __restrict out, int count, QRgb value) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
#endif
  for (; i < count; ++i) out[i] = value;
}

inline uint32_t SourceOver(uint32_t source, uint32_t dest) {
  return source + ByteMul(dest, 255 - (source >> 24));
}

// A row of premultiplied pixels over another, each pixel as SourceOver
// leaves it (x * a / 255 rounds per 16-bit lane exactly as ByteMul does).
inline void BlendRow(QRgb* __restrict out, const QRgb* __restrict in, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(0xFF);
  const auto mul = [&](__m128i channels, __m128i alpha) {
    __m128i t = _mm_mullo_epi16(channels, alpha);
    t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
    return _mm_srli_epi16(_mm_add_epi16(t, half), 8);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    // 255 - the source's alpha, in every 16-bit lane of its pixel.
    __m128i alpha = _mm_srli_epi32(source, 24);
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    alpha = _mm_sub_epi16(full, alpha);
    const __m128i alphaLow = _mm_unpacklo_epi32(alpha, alpha);
    const __m128i alphaHigh = _mm_unpackhi_epi32(alpha, alpha);
    const __m128i low = mul(_mm_unpacklo_epi8(dest, zero), alphaLow);
    const __m128i high = mul(_mm_unpackhi_epi8(dest, zero), alphaHigh);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_add_epi8(source, _mm_packus_epi16(low, high)));
  }
#endif
  for (; i < count; ++i) out[i] = SourceOver(in[i], out[i]);
}

// The image a raster painter paints into when its pixels may be written
// straight in (a plain 32-bit image of its own, device pixels equal to the
// painter's), and `safe`, the whole pixels of it inside the painter's clip.
// Every clip set here is a rectangle, so the clip's bounding rectangle is the
// clip. Null otherwise.
QImage* PixelTarget(const QPainter& p, QRect& safe) {
  QPaintDevice* device = p.device();
  if (device == nullptr || device->devType() != QInternal::Image ||
      device->devicePixelRatio() != 1)
    return nullptr;
  auto* image = static_cast<QImage*>(device);
  if ((image->format() != QImage::Format_ARGB32_Premultiplied &&
       image->format() != QImage::Format_RGB32) ||
      !image->isDetached())
    return nullptr;
  safe = image->rect();
  if (p.hasClipping()) {
    const QRectF clip = p.transform().mapRect(p.clipBoundingRect());
    constexpr double kEpsilon = 1e-6;
    safe &= QRect(QPoint(static_cast<int>(std::ceil(clip.left() - kEpsilon)),
                         static_cast<int>(std::ceil(clip.top() - kEpsilon))),
                  QPoint(static_cast<int>(std::floor(clip.right() + kEpsilon)) - 1,
                         static_cast<int>(std::floor(clip.bottom() + kEpsilon)) - 1));
  }
  return image;
}

// The same when an opaque picture of `size` drawn at `item` would land
// exactly on whole pixels inside the clip: the picture may then be written
// there directly, as the copy a draw would make. `at` is its top left pixel.
QImage* DirectTarget(const QPainter& p, const QRectF& item, QSize size, QPoint& at) {
  const QTransform& toDevice = p.transform();
  if (toDevice.type() > QTransform::TxScale) return nullptr;
  const QRectF pixels = toDevice.mapRect(item);
  const QRect whole(static_cast<int>(std::lround(pixels.left())),
                    static_cast<int>(std::lround(pixels.top())), size.width(), size.height());
  constexpr double kEpsilon = 1e-6;
  if (std::abs(pixels.left() - whole.left()) > kEpsilon ||
      std::abs(pixels.top() - whole.top()) > kEpsilon ||
      std::abs(pixels.width() - size.width()) > kEpsilon ||
      std::abs(pixels.height() - size.height()) > kEpsilon)
    return nullptr;
  QRect safe;
  QImage* image = PixelTarget(p, safe);
  if (image == nullptr || !safe.contains(whole)) return nullptr;
  at = whole.topLeft();
  return image;
}

}  // namespace

bool CRenderEngine::DrawImage(HDC hDC, const RECT& rcItem, const RECT& rcPaint,
                              const TDrawInfo& info, DWORD color, BYTE brightness, bool flag) {
  if (!hDC || !hDC->painter || info.sImageName.IsEmpty()) return false;
  PreparedDraw prepared;
  switch (PrepareDraw(hDC, rcItem, rcPaint, info, prepared)) {
    case Prepared::kMissing:
      return false;
    case Prepared::kNothing:
      return true;
    case Prepared::kReady:
      break;
  }
  const TImageInfo* image = prepared.image;
  const QRectF& to = prepared.to;
  const QRectF& from = prepared.from;

  QPainter& p = *hDC->painter;
  // Only what changes is set and put back: a full save costs more than a small blit.
  const double opacity = p.opacity();
  if (info.uFade != 255) p.setOpacity(opacity * info.uFade / 255.0);
  const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
  if (!smooth) p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (ComposedImage* composed = prepared.composed) {
    if (flag) {
      FillTinted(*composed, color, brightness);
      p.drawImage(to, composed->tinted);
    } else {
      p.drawImage(to, composed->image);
    }
  } else if (flag) {
    QImage tinted;
    FillTinted(image->image, tinted, color, brightness);
    PaintSlices(p, tinted, image->pixelScale, to, from, info);
  } else {
    PaintSlices(p, image->image, image->pixelScale, to, from, info);
  }
  if (!smooth) p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (info.uFade != 255) p.setOpacity(opacity);
  return true;
}

bool CRenderEngine::DrawOverBackdrop(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem,
                                     const RECT& rcPaint, LPCTSTR image, LPCTSTR tinted,
                                     DWORD backdrop, DWORD color, BYTE brightness) {
  if (!hDC || !hDC->painter || !manager || !image || !*image || (backdrop >> 24) != 0xFF)
    return false;
  QPainter& p = *hDC->painter;
  if (p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QRectF item = ToQRect(rcItem);
  const auto prepare = [&](LPCTSTR name, PreparedDraw& out) {
    const TDrawInfo* info = manager->GetDrawInfo(name, nullptr);
    return info && info->uFade == 255 && !info->sImageName.IsEmpty() &&
           PrepareDraw(hDC, rcItem, rcPaint, *info, out) == Prepared::kReady && out.composed &&
           out.to == item;
  };
  const uint64_t generation = g_cacheGeneration.load(std::memory_order_relaxed);
  PreparedDraw cap;
  if (!prepare(image, cap)) return false;
  ComposedImage& base = *cap.composed;
  PreparedDraw light;
  const bool lit = tinted && *tinted;
  if (lit && (!prepare(tinted, light) || light.composed->image.size() != base.image.size()))
    return false;
  // Laying out the second picture may have emptied the layout cache.
  if (g_cacheGeneration.load(std::memory_order_relaxed) != generation) return false;

  // The cap over the backdrop, once per layout and colour.
  const QRgb under = backdrop;
  const int width = base.image.width();
  const int height = base.image.height();
  if (base.onBackdrop.isNull() || base.backdrop != under) {
    base.onBackdrop = QImage(base.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(base.image.constScanLine(y));
      QRgb* out = reinterpret_cast<QRgb*>(base.onBackdrop.scanLine(y));
      for (int x = 0; x < width; ++x) out[x] = SourceOver(in[x], under);
    }
    base.backdrop = under;
    for (ComposedImage::Dimmed& slot : base.dimmed) slot.light = nullptr;
  }
  const QImage* picture = &base.onBackdrop;
  QPoint at;
  QImage* target = DirectTarget(p, item, base.image.size(), at);
  if (lit) {
    // The tinted light over the cap: source + dest * (1 - source alpha) per
    // pixel, where the second term depends on the brightness and not on the
    // colour, so it is kept from frame to frame.
    const ComposedImage& glow = *light.composed;
    const uint8_t* alpha = glow.alphaPlane.data();
    auto found = std::find_if(base.dimmed.begin(), base.dimmed.end(),
                              [&](const ComposedImage::Dimmed& slot) {
                                return slot.light == &glow && slot.brightness == brightness;
                              });
    if (found == base.dimmed.end()) {
      found = base.dimmed.begin() + base.nextDimmed;
      base.nextDimmed = (base.nextDimmed + 1) % base.dimmed.size();
      ComposedImage::Dimmed& slot = *found;
      slot.runs.clear();
      slot.rowRuns.clear();
      for (int y = 0; y < height; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(base.onBackdrop.constScanLine(y));
        slot.rowRuns.push_back(static_cast<uint32_t>(slot.runs.size()));
        for (int x = 0; x < width; ++x) {
          const uint8_t glowAlpha = alpha[y * width + x];
          const uint32_t a = (glowAlpha * uint32_t{brightness} + 127) / 255;
          const QRgb value = ByteMul(in[x], 255 - a);
          ComposedImage::Run* last =
              slot.runs.size() > slot.rowRuns.back() ? &slot.runs.back() : nullptr;
          if (last && last->dimmed == value && last->alpha == glowAlpha && last->length < 0xFFFF)
            ++last->length;
          else
            slot.runs.push_back({value, 1, glowAlpha});
        }
      }
      slot.rowRuns.push_back(static_cast<uint32_t>(slot.runs.size()));
      slot.light = &glow;
      slot.brightness = brightness;
    }
    const ComposedImage::Dimmed& dimmed = *found;
    QRgb table[256];
    FillTintTable(table, color, brightness, &glow.alphas);
    uchar* row;
    qsizetype stride;
    if (target) {
      row = target->bits() + at.y() * target->bytesPerLine() + at.x() * qsizetype{4};
      stride = target->bytesPerLine();
    } else {
      if (base.lit.size() != base.image.size())
        base.lit = QImage(base.image.size(), QImage::Format_ARGB32_Premultiplied);
      row = base.lit.bits();  // detaches once, not per row
      stride = base.lit.bytesPerLine();
    }
    const ComposedImage::Run* run = dimmed.runs.data();
    for (int y = 0; y < height; ++y, row += stride) {
      QRgb* __restrict out = reinterpret_cast<QRgb*>(row);
      const ComposedImage::Run* end = dimmed.runs.data() + dimmed.rowRuns[y + 1];
      for (; run != end; ++run) {
        FillPixels(out, run->length, table[run->alpha] + run->dimmed);
        out += run->length;
      }
    }
    if (target) return true;
    picture = &base.lit;
  } else if (target) {
    uchar* row = target->bits() + at.y() * target->bytesPerLine() + at.x() * qsizetype{4};
    for (int y = 0; y < height; ++y, row += target->bytesPerLine())
      std::memcpy(row, base.onBackdrop.constScanLine(y), static_cast<size_t>(width) * 4);
    return true;
  }
  // Between whole pixels: the pixels the key only touches take the backdrop
  // first, so every pixel it touches is painted.
  FillAroundPixels(p, item, under);
  const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
  if (!smooth) p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(item, *picture);
  if (!smooth) p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  return true;
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem,
                                    const RECT& rcPaint, LPCTSTR image, LPCTSTR modify, DWORD color,
                                    BYTE brightness, bool flag) {
  if (!image || !*image) return false;
  TDrawInfo local;
  const TDrawInfo* info = manager ? manager->GetDrawInfo(image, modify) : nullptr;
  if (!info) {
    local.Parse(image, modify ? modify : "");
    info = &local;
  }
  return DrawImage(hDC, rcItem, rcPaint, *info, color, brightness, flag);
}

namespace {

QPainterPath RoundedPath(const QRectF& rc, SIZE round) {
  QPainterPath path;
  path.addRoundedRect(rc, round.cx / 2.0, round.cy / 2.0);
  return path;
}

// True when everything the painter may still change lies inside rc clear of
// its corners and outline. A large rounded shape (a window's or a panel's
// background and border) then needs no path: drawing one would rasterise its
// whole outline for nothing.
bool ClipInsideEdges(const QPainter& p, const RECT& rc, SIZE round, int size) {
  return p.hasClipping() && CRenderEngine::InsideEdges(rc, round, size, p.clipBoundingRect());
}

}  // namespace

bool CRenderEngine::InsideEdges(const RECT& rc, SIZE round, int size, const QRectF& area) {
  // Corners and an antialiased outline draw only this near the edges.
  const double margin = size + std::max(round.cx, round.cy) / 2.0 + 1;
  const QRectF inner = ToQRect(rc).adjusted(margin, margin, -margin, -margin);
  return !inner.isEmpty() && inner.contains(area);
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color, SIZE round) {
  if (!hDC || !hDC->painter || rc.IsEmpty() || (color >> 24) == 0) return;
  QPainter& p = *hDC->painter;
  if (round.cx > 0 && round.cy > 0 && !ClipInsideEdges(p, rc, round, 0)) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(RoundedPath(ToQRect(rc), round), FromArgb(color));
    p.restore();
  } else {
    p.fillRect(ToQRect(rc), FromArgb(color));
  }
}

void CRenderEngine::FillOpaqueRects(QPainter& p, std::span<const QRect> rects, DWORD color) {
  QRect safe;
  QImage* image = (color >> 24) == 0xFF ? PixelTarget(p, safe) : nullptr;
  std::optional<QTransform> world;  // set aside while the engine fills
  for (const QRect& rect : rects) {
    if (rect.isEmpty()) continue;
    if (image == nullptr || !safe.contains(rect)) {
      if (!world) {
        world = p.transform();
        p.setWorldTransform(QTransform());
      }
      p.fillRect(rect, FromArgb(color));
      continue;
    }
    const qsizetype stride = image->bytesPerLine();
    uchar* row = image->bits() + rect.top() * stride + rect.left() * qsizetype{4};
    for (int y = 0; y < rect.height(); ++y, row += stride)
      FillPixels(reinterpret_cast<QRgb*>(row), rect.width(), color);
  }
  if (world) p.setWorldTransform(*world);
}

void CRenderEngine::FillAroundPixels(QPainter& p, const QRectF& rect, DWORD color) {
  const QRectF pixels = p.transform().mapRect(rect);
  const QRect outer = pixels.toAlignedRect();
  const int left = static_cast<int>(std::ceil(pixels.left()));
  const int top = static_cast<int>(std::ceil(pixels.top()));
  const int right = static_cast<int>(std::floor(pixels.right()));    // exclusive
  const int bottom = static_cast<int>(std::floor(pixels.bottom()));  // exclusive
  const QRect edges[] = {
      QRect(QPoint(outer.left(), outer.top()), QPoint(outer.right(), top - 1)),
      QRect(QPoint(outer.left(), bottom), QPoint(outer.right(), outer.bottom())),
      QRect(QPoint(outer.left(), top), QPoint(left - 1, bottom - 1)),
      QRect(QPoint(right, top), QPoint(outer.right(), bottom - 1))};
  FillOpaqueRects(p, edges, color);
}

void CRenderEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical,
                                 SIZE round) {
  if (!hDC || !hDC->painter || rc.IsEmpty()) return;
  const QRectF r = ToQRect(rc);
  QLinearGradient gradient(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
  gradient.setColorAt(0, FromArgb(first));
  gradient.setColorAt(1, FromArgb(second));
  QPainter& p = *hDC->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(RoundedPath(r, round.cx > 0 && round.cy > 0 ? round : SIZE{}), gradient);
  p.restore();
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int size, DWORD color, SIZE round) {
  if (!hDC || !hDC->painter || size <= 0 || rc.IsEmpty() || (color >> 24) == 0) return;
  QPainter& p = *hDC->painter;
  if (ClipInsideEdges(p, rc, round.cx > 0 && round.cy > 0 ? round : SIZE{}, size)) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(FromArgb(color), size);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF inner = ToQRect(rc).adjusted(size / 2.0, size / 2.0, -size / 2.0, -size / 2.0);
  if (round.cx > 0 && round.cy > 0)
    p.drawRoundedRect(inner, round.cx / 2.0, round.cy / 2.0);
  else
    p.drawRect(inner);
  p.restore();
}

void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int size, DWORD color) {
  if (!hDC || !hDC->painter) return;
  QPainter& p = *hDC->painter;
  p.save();
  p.setPen(QPen(FromArgb(color), size));
  p.drawLine(QPointF(rc.left, rc.top), QPointF(rc.right, rc.bottom));
  p.restore();
}

void CRenderEngine::DrawEllipse(HDC hDC, const RECT& rc, DWORD color) {
  if (!hDC || !hDC->painter || rc.IsEmpty() || (color >> 24) == 0) return;
  QPainter& p = *hDC->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(FromArgb(color));
  p.drawEllipse(ToQRect(rc));
  p.restore();
}

void CRenderEngine::DrawPie(HDC hDC, const RECT& rc, double startDegrees, double sweepDegrees,
                            DWORD color) {
  if (!hDC || !hDC->painter || rc.IsEmpty() || (color >> 24) == 0 || sweepDegrees == 0) return;
  QPainter& p = *hDC->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(FromArgb(color));
  // Qt turns counter-clockwise in sixteenths of a degree.
  p.drawPie(ToQRect(rc), static_cast<int>(std::lround(-startDegrees * 16)),
            static_cast<int>(std::lround(-sweepDegrees * 16)));
  p.restore();
}

QFont CRenderEngine::GetFont(CPaintManagerUI* manager, int font) {
  const TFontInfo* info = manager ? manager->GetFontInfo(font) : nullptr;
  if (!info && manager) info = &manager->GetDefaultFontInfo();
  QFont qfont;
  if (info) {
    if (!info->sFontName.IsEmpty())
      qfont.setFamilies({ToQString(info->sFontName), "Noto Sans CJK SC", "Noto Sans"});
    qfont.setPixelSize(std::max(1, info->iSize));
    qfont.setBold(info->bBold);
    qfont.setUnderline(info->bUnderline);
    qfont.setItalic(info->bItalic);
  } else {
    qfont.setPixelSize(12);
  }
  qfont.setHintingPreference(QFont::PreferNoHinting);  // scaled painters keep glyph shapes
  return qfont;
}

namespace {

int QtAlignment(UINT style) {
  int flags = 0;
  if (style & DT_CENTER)
    flags |= Qt::AlignHCenter;
  else if (style & DT_RIGHT)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignLeft;
  if (style & DT_VCENTER)
    flags |= Qt::AlignVCenter;
  else if (style & DT_BOTTOM)
    flags |= Qt::AlignBottom;
  else
    flags |= Qt::AlignTop;
  return flags;
}

}  // namespace

namespace {

// The line drawn once into a picture, for one colour, scale and sub-pixel
// phase: a key label is then one image copy per frame instead of its glyphs.
struct LinePicture {
  QRgb color = 0;
  qreal scale = 0;
  int phaseX = 0;  // 1/64 device pixel
  int phaseY = 0;
  QImage image;   // trimmed to the drawn pixels
  QPoint offset;  // of the image's top-left from the line's device pixel
};

constexpr size_t kPicturesPerLine = 4;

// The smallest rectangle holding every pixel that is not fully transparent.
QRect DrawnPixels(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A single line of text laid out once: key labels are drawn every frame.
struct StaticLine {
  TFontInfo fontInfo;  // what the font was made from; a changed table rebuilds it
  QFont font;
  QStaticText text;
  QPen pen;  // the last colour drawn, kept so a draw allocates no pen
  std::vector<LinePicture> pictures;  // newest last
};

// A line is found by its font entry, elide width (1/16 units) and text; the
// lookup takes a view, so finding a line copies nothing.
struct LineKeyView {
  const TFontInfo* font;
  long width;
  std::string_view text;
};

struct LineKey {
  const TFontInfo* font;
  long width;
  std::string text;
  operator LineKeyView() const { return {font, width, text}; }
};

struct LineKeyHash {
  using is_transparent = void;
  size_t operator()(const LineKeyView& key) const {
    size_t hash = std::hash<std::string_view>()(key.text);
    hash ^= std::hash<const void*>()(key.font) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    hash ^= std::hash<long>()(key.width) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
  }
  size_t operator()(const LineKey& key) const { return (*this)(LineKeyView(key)); }
};

struct LineKeyEqual {
  using is_transparent = void;
  bool operator()(const LineKeyView& a, const LineKeyView& b) const {
    return a.font == b.font && a.width == b.width && a.text == b.text;
  }
};

bool SameFont(const TFontInfo& a, const TFontInfo& b) {
  return a.iSize == b.iSize && a.bBold == b.bBold && a.bUnderline == b.bUnderline &&
         a.bItalic == b.bItalic && a.sFontName == b.sFontName;
}

StaticLine& CachedLine(QPainter& p, CPaintManagerUI* manager, int font, const CDuiString& text,
                       double elideWidth) {
  thread_local std::unordered_map<LineKey, StaticLine, LineKeyHash, LineKeyEqual> lines;
  const TFontInfo* info = manager ? manager->GetFontInfo(font) : nullptr;
  if (!info && manager) info = &manager->GetDefaultFontInfo();
  const TFontInfo fallback;
  const TFontInfo& current = info ? *info : fallback;
  const long width = elideWidth < 0 ? -1 : std::lround(elideWidth * 16);
  auto it = lines.find(LineKeyView{info, width, text.view()});
  if (it != lines.end() && SameFont(it->second.fontInfo, current)) return it->second;
  if (it == lines.end()) {
    if (lines.size() >= 4096) lines.clear();
    it = lines.emplace(LineKey{info, width, text.str()}, StaticLine()).first;
  }
  StaticLine& line = it->second;
  line.pictures.clear();
  line.fontInfo = current;
  line.font = CRenderEngine::GetFont(manager, font);
  QString shown = ToQString(text);
  shown.replace('\n', ' ');
  if (elideWidth >= 0)
    shown = QFontMetricsF(line.font).elidedText(shown, Qt::ElideRight, elideWidth);
  line.text.setTextFormat(Qt::PlainText);
  line.text.setText(shown);
  line.text.prepare(p.transform(), line.font);
  return line;
}

// Draws the line at (x, y) from its picture when the painter only scales and
// moves (the window's DPI) onto a device of ratio 1; false when it cannot.
bool DrawLinePicture(QPainter& p, StaticLine& line, const QColor& color, double x, double y) {
  const QTransform world = p.transform();
  if (world.type() > QTransform::TxScale || world.m11() != world.m22() || world.m11() <= 0 ||
      p.device() == nullptr || p.device()->devicePixelRatio() != 1 || p.opacity() != 1.0 ||
      p.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const qreal scale = world.m11();
  const QPointF at = world.map(QPointF(x, y));
  const qreal left = std::floor(at.x());
  const qreal top = std::floor(at.y());
  const int phaseX = static_cast<int>(std::lround((at.x() - left) * 64));
  const int phaseY = static_cast<int>(std::lround((at.y() - top) * 64));
  const QRgb rgba = color.rgba();
  auto found = std::find_if(line.pictures.begin(), line.pictures.end(), [&](const LinePicture& pic) {
    return pic.color == rgba && pic.scale == scale && pic.phaseX == phaseX && pic.phaseY == phaseY;
  });
  if (found == line.pictures.end()) {
    if (line.pictures.size() >= kPicturesPerLine) line.pictures.erase(line.pictures.begin());
    LinePicture picture{rgba, scale, phaseX, phaseY, {}, {}};
    // Room around the laid-out box for marks and overhangs that reach out of it.
    const QSizeF size = line.text.size() * scale;
    const int margin = 2 + static_cast<int>(std::ceil(size.height() * 0.5));
    QImage drawn(static_cast<int>(std::ceil(size.width())) + 2 * margin + 1,
                 static_cast<int>(std::ceil(size.height())) + 2 * margin + 1,
                 QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHints(p.renderHints());
    painter.translate(margin + phaseX / 64.0, margin + phaseY / 64.0);
    painter.scale(scale, scale);
    painter.setFont(line.font);
    painter.setPen(color);
    painter.drawStaticText(QPointF(0, 0), line.text);
    painter.end();
    const QRect kept = DrawnPixels(drawn);
    picture.image = drawn.copy(kept);
    picture.offset = kept.topLeft() - QPoint(margin, margin);
    line.pictures.push_back(std::move(picture));
    found = line.pictures.end() - 1;
  }
  if (found->image.isNull()) return true;  // nothing to see (spaces)
  const QPoint corner = QPoint(static_cast<int>(left), static_cast<int>(top)) + found->offset;
  QRect safe;
  QImage* target = PixelTarget(p, safe);
  if (target != nullptr && safe.contains(QRect(corner, found->image.size()))) {
    // Blended straight into the target, as the engine's blend would.
    const QImage& picture = found->image;
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype stride = target->bytesPerLine();
    uchar* row = target->bits() + corner.y() * stride + corner.x() * qsizetype{4};
    for (int y = 0; y < height; ++y, row += stride)
      BlendRow(reinterpret_cast<QRgb*>(row),
               reinterpret_cast<const QRgb*>(picture.constScanLine(y)), width);
    return true;
  }
  p.setWorldTransform(QTransform());
  p.drawImage(corner, found->image);
  p.setWorldTransform(world);
  return true;
}

}  // namespace

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* manager, const RECT& rc,
                             const CDuiString& text, DWORD color, int font, UINT style) {
  if (!hDC || !hDC->painter || text.IsEmpty() || rc.IsEmpty()) return;
  QPainter& p = *hDC->painter;
  const QRectF r = ToQRect(rc);
  const QColor pen = FromArgb(color | ((color >> 24) ? 0 : 0xFF000000));
  const bool singleLine = (style & DT_SINGLELINE) || !(style & DT_WORDBREAK);
  if (singleLine) {
    StaticLine& line =
        CachedLine(p, manager, font, text, (style & DT_END_ELLIPSIS) ? r.width() : -1.0);
    const QSizeF size = line.text.size();
    double x = r.left();
    if (style & DT_CENTER)
      x += (r.width() - size.width()) / 2;
    else if (style & DT_RIGHT)
      x = r.right() - size.width();
    double y = r.top();
    if (style & DT_VCENTER)
      y += (r.height() - size.height()) / 2;
    else if (style & DT_BOTTOM)
      y = r.bottom() - size.height();
    const bool fits = x >= r.left() && y >= r.top() && x + size.width() <= r.right() &&
                      y + size.height() <= r.bottom();
    if (fits && DrawLinePicture(p, line, pen, x, y)) return;
    if (!fits) {
      p.save();
      p.setClipRect(r, Qt::IntersectClip);
    }
    // Font and pen stay set: every text and stroke draw sets its own, so the
    // labels of a key picture set them once (putting the pen back made the
    // next image draw update the paint engine's pen for nothing).
    if (p.font() != line.font) p.setFont(line.font);
    if (line.pen.color() != pen) line.pen = QPen(pen);
    p.setPen(line.pen);
    p.drawStaticText(QPointF(x, y), line.text);
    if (!fits) p.restore();
    return;
  }
  p.save();
  p.setFont(GetFont(manager, font));
  p.setPen(pen);
  p.setClipRect(r, Qt::IntersectClip);
  p.drawText(r, QtAlignment(style) | Qt::TextWordWrap, ToQString(text));
  p.restore();
}

void CRenderEngine::DrawHtmlText(HDC hDC, CPaintManagerUI* manager, const RECT& rc,
                                 const CDuiString& text, DWORD color, int font, UINT style) {
  if (!hDC || !hDC->painter || text.IsEmpty() || rc.IsEmpty()) return;
  QTextDocument document;
  document.setDefaultFont(GetFont(manager, font));
  document.setDocumentMargin(0);
  QTextOption option;
  option.setWrapMode((style & DT_SINGLELINE) ? QTextOption::NoWrap : QTextOption::WordWrap);
  option.setAlignment(Qt::Alignment(QtAlignment(style) & Qt::AlignHorizontal_Mask));
  document.setDefaultTextOption(option);
  const QColor qcolor = FromArgb(color | ((color >> 24) ? 0 : 0xFF000000));
  document.setDefaultStyleSheet("body { color: " + qcolor.name() + "; }");
  document.setHtml("<body>" + ToQString(text) + "</body>");
  document.setTextWidth(rc.right - rc.left);
  const QRectF r = ToQRect(rc);
  double top = r.top();
  const double height = document.size().height();
  if (style & DT_VCENTER)
    top += (r.height() - height) / 2;
  else if (style & DT_BOTTOM)
    top += r.height() - height;
  QPainter& p = *hDC->painter;
  p.save();
  p.setClipRect(r, Qt::IntersectClip);
  p.translate(r.left(), top);
  document.drawContents(&p);
  p.restore();
}

}  // namespace DuiLib
