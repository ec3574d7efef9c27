#include "dui/render/CRenderEngine.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "dui/control/CLabelUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

QString ToQString(const CDuiString& text) { return QString::fromUtf8(text.str()); }
CDuiString FromQString(const QString& text) { return CDuiString(text.toUtf8().toStdString()); }
QRectF ToQRect(const RECT& rc) {
  return QRectF(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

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

bool ParseHexMask(std::string value, DWORD& mask) {
  if (!value.empty() && value[0] == '#') value.erase(0, 1);
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
    value.erase(0, 2);
  if (value.empty()) return false;
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(value.c_str(), &end, 16);
  if (!end || *end) return false;
  mask = static_cast<DWORD>(parsed);
  return true;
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
      ParseHexMask(value, info.dwMask);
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
  std::map<std::pair<std::string, std::string>, QString> resolved;
};

ImageCache& Cache() {
  static ImageCache cache;
  return cache;
}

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

std::unique_ptr<TImageInfo> LoadImage(const QString& path, DWORD mask, double pixelScale) {
  auto info = std::make_unique<TImageInfo>();
  info->dwMask = mask;
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    QSvgRenderer renderer(path);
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
  QImage image(path);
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

QImage Tinted(const QImage& source, DWORD bgr, BYTE brightness) {
  QImage tinted(source.size(), QImage::Format_ARGB32_Premultiplied);
  tinted.fill(Qt::transparent);
  QPainter painter(&tinted);
  painter.drawImage(0, 0, source);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(tinted.rect(), CRenderEngine::FromBgr(bgr));
  painter.end();
  if (brightness != 255) {
    QImage faded(source.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter fader(&faded);
    fader.setOpacity(brightness / 255.0);
    fader.drawImage(0, 0, tinted);
    return faded;
  }
  return tinted;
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
  const auto where = std::make_pair(CPaintManagerUI::GetResourcePath().str(), std::string(file));
  const auto found = cache.resolved.find(where);
  const QString path = found != cache.resolved.end() ? found->second : ResolveImagePath(file);
  if (found == cache.resolved.end() && !path.isEmpty()) cache.resolved.emplace(where, path);
  const bool svg = path.endsWith(".svg", Qt::CaseInsensitive);
  const int scaleKey = svg ? static_cast<int>(std::lround(pixelScale * 100)) : 100;
  const auto key =
      std::make_tuple(path.isEmpty() ? std::string(file) : path.toStdString(), mask, scaleKey);
  if (const auto it = cache.images.find(key); it != cache.images.end()) return it->second.get();
  std::unique_ptr<TImageInfo> loaded =
      path.isEmpty() ? nullptr : LoadImage(path, mask, scaleKey / 100.0);
  if (!loaded) {
    if (cache.failed.insert(file).second)
      DebugOutput("skin: image \"" + std::string(file) + "\" is missing or unreadable\n");
    return nullptr;
  }
  return (cache.images[key] = std::move(loaded)).get();
}

void CRenderEngine::ResetImageCache() {
  ImageCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.images.clear();
  cache.resolved.clear();
}

QColor CRenderEngine::FromBgr(DWORD bgr, int alpha) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, alpha);
}

QColor CRenderEngine::FromArgb(DWORD argb) {
  return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

bool CRenderEngine::DrawImage(HDC hDC, const RECT& rcItem, const RECT& rcPaint,
                              const TDrawInfo& info, DWORD color, BYTE brightness, bool flag) {
  if (!hDC || !hDC->painter || info.sImageName.IsEmpty()) return false;
  const TImageInfo* image =
      GetImageEx(info.sImageName.GetData(), info.sResType.GetData(), info.dwMask, hDC->pixelScale);
  if (!image) return false;

  RECT dest = rcItem;
  if (info.rcDest.left || info.rcDest.top || info.rcDest.right || info.rcDest.bottom) {
    dest = {rcItem.left + info.rcDest.left, rcItem.top + info.rcDest.top,
            rcItem.left + info.rcDest.right, rcItem.top + info.rcDest.bottom};
    dest.right = std::min(dest.right, rcItem.right);
    dest.bottom = std::min(dest.bottom, rcItem.bottom);
  }
  if (dest.IsEmpty() || !dest.Intersects(rcItem) || !dest.Intersects(rcPaint)) return true;

  RECT source = info.rcSource;
  if (!source.left && !source.top && !source.right && !source.bottom)
    source = {0, 0, image->nX, image->nY};
  source.right = std::min<long>(source.right, image->nX);
  source.bottom = std::min<long>(source.bottom, image->nY);
  if (source.IsEmpty()) return true;

  const QImage& raster = flag ? Tinted(image->image, color, brightness) : image->image;
  const double s = image->pixelScale;
  QPainter& p = *hDC->painter;
  p.save();
  p.setOpacity(p.opacity() * info.uFade / 255.0);
  p.setRenderHint(QPainter::SmoothPixmapTransform);

  const auto blit = [&](QRectF to, QRectF from, bool tileX, bool tileY) {
    if (to.width() <= 0 || to.height() <= 0 || from.width() <= 0 || from.height() <= 0) return;
    const QRectF src(from.x() * s, from.y() * s, from.width() * s, from.height() * s);
    if (!tileX && !tileY) {
      p.drawImage(to, raster, src);
      return;
    }
    const double stepX = tileX ? from.width() : to.width();
    const double stepY = tileY ? from.height() : to.height();
    p.save();
    p.setClipRect(to, Qt::IntersectClip);
    for (double y = to.top(); y < to.bottom(); y += stepY)
      for (double x = to.left(); x < to.right(); x += stepX)
        p.drawImage(QRectF(x, y, stepX, stepY), raster, src);
    p.restore();
  };

  const RECT& c = info.rcCorner;
  const QRectF to = ToQRect(dest);
  const QRectF from = ToQRect(source);
  if (!c.left && !c.top && !c.right && !c.bottom) {
    blit(to, from, info.bTiledX, info.bTiledY);
  } else {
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
  p.restore();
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

}  // namespace

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color, SIZE round) {
  if (!hDC || !hDC->painter || rc.IsEmpty() || (color >> 24) == 0) return;
  QPainter& p = *hDC->painter;
  if (round.cx > 0 && round.cy > 0) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(RoundedPath(ToQRect(rc), round), FromArgb(color));
    p.restore();
  } else {
    p.fillRect(ToQRect(rc), FromArgb(color));
  }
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

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* manager, const RECT& rc,
                             const CDuiString& text, DWORD color, int font, UINT style) {
  if (!hDC || !hDC->painter || text.IsEmpty() || rc.IsEmpty()) return;
  QPainter& p = *hDC->painter;
  const QFont qfont = GetFont(manager, font);
  const QRectF r = ToQRect(rc);
  QString qtext = ToQString(text);
  int flags = QtAlignment(style);
  const bool singleLine = (style & DT_SINGLELINE) || !(style & DT_WORDBREAK);
  if (singleLine) {
    qtext.replace('\n', ' ');
    if (style & DT_END_ELLIPSIS)
      qtext = QFontMetricsF(qfont).elidedText(qtext, Qt::ElideRight, r.width());
  } else {
    flags |= Qt::TextWordWrap;
  }
  p.save();
  p.setFont(qfont);
  p.setPen(FromArgb(color | ((color >> 24) ? 0 : 0xFF000000)));
  p.setClipRect(r, Qt::IntersectClip);
  p.drawText(r, flags, qtext);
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
