// The painting hooks of the engine's controls: what each draws of its state.
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

#include "dui/control/CButtonUI.h"
#include "dui/control/CColorPaletteUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CProgressUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CContainerUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/render/CRenderEngine.h"
#include "dui/window/CMenuWnd.h"

namespace DuiLib {
namespace {

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

RECT Deflate(const RECT& rc, const RECT& by) {
  return {rc.left + by.left, rc.top + by.top, rc.right - by.right, rc.bottom - by.bottom};
}

DWORD Opaque(DWORD color) { return (color >> 24) ? color : (color | 0xFF000000); }

DWORD OwnerColor(CControlUI* owner, LPCTSTR name) {
  DWORD color = 0;
  if (owner) ParseUIColor(owner->GetCustomAttribute(name).GetData(), color);
  return color;
}

}  // namespace

// Controls paint clipped to their rectangle (rounded when they have round corners).
bool CControlUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI*) {
  if (!hDC || !hDC->painter || hDC->coveredUntil) return true;
  const RECT clip = Intersect(rcPaint, m_rcItem);
  if (clip.IsEmpty()) return true;
  QPainter& p = *hDC->painter;
  p.save();
  p.setClipRect(ToQRect(clip), Qt::IntersectClip);
  PaintLayers(hDC);
  p.restore();
  return true;
}

void CControlUI::PaintLayers(HDC hDC) {
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintStatusImage(hDC);
  PaintForeColor(hDC);
  PaintForeImage(hDC);
  PaintText(hDC);
  PaintBorder(hDC);
}

bool CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  const RECT clip = Intersect(rcPaint, m_rcItem);
  if (clip.IsEmpty()) return true;
  m_paintsEveryChild = pStopControl == nullptr;
  CControlUI::DoPaint(hDC, rcPaint, pStopControl);
  m_paintsEveryChild = false;
  if (hDC && hDC->painter) {
    hDC->painter->save();
    hDC->painter->setClipRect(ToQRect(clip), Qt::IntersectClip);
  }
  bool go = true;
  for (CControlUI* item : m_items) {
    if (item == pStopControl) {
      go = false;
      break;
    }
    if (!item->IsVisible() || !item->GetPos().Intersects(clip)) continue;
    if (hDC && hDC->coveredUntil == item) hDC->coveredUntil = nullptr;
    if (!item->DoPaint(hDC, clip, pStopControl)) {
      go = false;
      break;
    }
  }
  if (hDC && hDC->painter) hDC->painter->restore();
  if (go && m_bVScroll && m_szScrollRange.cy > 0) PaintVScrollBar(hDC, clip);
  return go;
}

void CContainerUI::PaintVScrollBar(HDC hDC, const RECT& clip) {
  // A thin thumb on a track at the right edge: where the view is in the content.
  constexpr long kWidth = 4;
  const long view = m_rcItem.Height();
  if (view <= 0) return;
  RECT track{m_rcItem.right - kWidth - 2, m_rcItem.top + 2, m_rcItem.right - 2, m_rcItem.bottom - 2};
  const long length = track.bottom - track.top;
  const long content = view + m_szScrollRange.cy;
  const long thumbLength = std::max<long>(16, length * view / content);
  const long top = track.top + (length - thumbLength) * m_szScrollPos.cy / m_szScrollRange.cy;
  if (!Intersect(track, clip).IsEmpty()) {
    CRenderEngine::DrawColor(hDC, track, 0xFF2A2E36, {kWidth, kWidth});
    CRenderEngine::DrawColor(hDC, {track.left, top, track.right, top + thumbLength}, 0xFF7A808C,
                             {kWidth, kWidth});
  }
}

bool CContainerUI::CoversOpaquely(const RECT& rc) const {
  const SIZE round = m_cxyBorderRound.cx > 0 && m_cxyBorderRound.cy > 0 ? m_cxyBorderRound : SIZE{};
  return (m_dwBackColor >> 24) == 0xFF && m_dwBackColor2 == 0 &&
         CRenderEngine::InsideEdges(m_rcItem, round, 0, ToQRect(rc));
}

void CContainerUI::PaintBkColor(HDC hDC) {
  const SIZE round = m_cxyBorderRound.cx > 0 && m_cxyBorderRound.cy > 0 ? m_cxyBorderRound : SIZE{};
  QPainter* p = hDC ? hDC->painter : nullptr;
  if (!p || !m_paintsEveryChild || (m_dwBackColor >> 24) != 0xFF || m_dwBackColor2 != 0 ||
      !p->hasClipping() || !CRenderEngine::InsideEdges(m_rcItem, round, 0, p->clipBoundingRect())) {
    CControlUI::PaintBkColor(hDC);
    return;
  }
  // In device pixels: the clipped area less the pixels of children that
  // cover them (a row of keys leaves the gaps between them).
  const QTransform& toDevice = p->transform();
  const QRect area = toDevice.mapRect(p->clipBoundingRect()).toAlignedRect();
  // The children over the area, split by whether they cover their pixels
  // (asked once each: a key picture asks it of a hundred keys per band).
  std::vector<QRect> covers;
  std::vector<QRect> others;
  for (CControlUI* item : m_items) {
    if (!item->IsVisible() || !item->GetPos().Intersects(hDC->rcPaint)) continue;
    const QRect r = toDevice.mapRect(ToQRect(item->GetPos())).toAlignedRect();
    if (!r.intersects(area)) continue;
    (item->PaintsItsRectOpaquely() ? covers : others).push_back(r);
  }
  if (covers.empty()) {
    CControlUI::PaintBkColor(hDC);
    return;
  }
  QRegion fill(area);
  if (hDC->dirty) {
    // Pixels that did not change keep the background they show, unless
    // something that does not cover its pixels paints over them again.
    QRegion under = *hDC->dirty;
    for (const QRect& r : others) under += r;
    fill &= under;
  }
  // A changed key's rectangle is usually all of a dirty rectangle: those go
  // without region arithmetic.
  QRegion rest;
  for (const QRect& rect : fill) {
    if (std::none_of(covers.begin(), covers.end(),
                     [&rect](const QRect& cover) { return cover.contains(rect); }))
      rest += rect;
  }
  for (const QRect& cover : covers)
    if (rest.intersects(cover)) rest -= cover;
  CRenderEngine::FillOpaqueRects(*p, rest, m_dwBackColor);
}

bool CContainerUI::PlainBackgroundUnder(const RECT& rc, DWORD& color) const {
  const SIZE round = m_cxyBorderRound.cx > 0 && m_cxyBorderRound.cy > 0 ? m_cxyBorderRound : SIZE{};
  if ((m_dwBackColor >> 24) != 0xFF || m_dwBackColor2 != 0 || !m_sBkImage.IsEmpty() ||
      !m_sForeImage.IsEmpty() ||
      !CRenderEngine::InsideEdges(m_rcItem, round, std::max(m_nBorderSize, 0), ToQRect(rc)))
    return false;
  color = m_dwBackColor;
  return true;
}

bool CControlUI::DrawImage(HDC hDC, const CDuiString& image, LPCTSTR modify) {
  if (image.IsEmpty() || !hDC) return false;
  return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, hDC->rcPaint, image.GetData(),
                                        modify);
}

void CControlUI::PaintBkColor(HDC hDC) {
  if (m_dwBackColor == 0) return;
  if (m_dwBackColor2 != 0)
    CRenderEngine::DrawGradient(hDC, m_rcItem, m_dwBackColor, m_dwBackColor2, true,
                                m_cxyBorderRound);
  else
    CRenderEngine::DrawColor(hDC, m_rcItem, m_dwBackColor, m_cxyBorderRound);
}

void CControlUI::PaintBkImage(HDC hDC) { DrawImage(hDC, m_sBkImage); }

void CControlUI::PaintForeImage(HDC hDC) { DrawImage(hDC, m_sForeImage); }

void CControlUI::PaintBorder(HDC hDC) {
  if (m_nBorderSize <= 0) return;
  const DWORD color =
      (IsFocused() && m_dwFocusBorderColor) ? m_dwFocusBorderColor : m_dwBorderColor;
  CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, color, m_cxyBorderRound);
}

void CLabelUI::PaintText(HDC hDC) {
  const CDuiString text = GetText();
  if (text.IsEmpty()) return;
  const DWORD color =
      IsEnabled() ? m_dwTextColor : (m_dwDisabledTextColor ? m_dwDisabledTextColor : m_dwTextColor);
  const RECT rc = Deflate(m_rcItem, m_rcTextPadding);
  if (m_bShowHtml)
    CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, text, Opaque(color), m_iFont, m_uTextStyle);
  else
    CRenderEngine::DrawText(hDC, m_pManager, rc, text, Opaque(color), m_iFont, m_uTextStyle);
}

void CButtonUI::PaintBkColor(HDC hDC) {
  if ((m_uButtonState & UISTATE_HOT) && m_dwHotBkColor && IsEnabled()) {
    CRenderEngine::DrawColor(hDC, m_rcItem, m_dwHotBkColor, m_cxyBorderRound);
    return;
  }
  CLabelUI::PaintBkColor(hDC);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
  if (!IsEnabled()) {
    if (DrawImage(hDC, m_sDisabledImage)) return;
  } else if (m_uButtonState & UISTATE_PUSHED) {
    if (DrawImage(hDC, m_sPushedImage)) return;
  } else if (m_uButtonState & UISTATE_HOT) {
    if (DrawImage(hDC, m_sHotImage)) return;
  } else if (m_uButtonState & UISTATE_FOCUSED) {
    if (DrawImage(hDC, m_sFocusedImage)) return;
  }
  DrawImage(hDC, m_sNormalImage);
}

void CButtonUI::PaintText(HDC hDC) {
  DWORD color = m_dwTextColor;
  if (!IsEnabled())
    color = m_dwDisabledTextColor ? m_dwDisabledTextColor : m_dwTextColor;
  else if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor)
    color = m_dwPushedTextColor;
  else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor)
    color = m_dwHotTextColor;
  const CDuiString text = GetText();
  if (text.IsEmpty()) return;
  const RECT rc = Deflate(m_rcItem, m_rcTextPadding);
  if (m_bShowHtml)
    CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, text, Opaque(color), m_iFont, m_uTextStyle);
  else
    CRenderEngine::DrawText(hDC, m_pManager, rc, text, Opaque(color), m_iFont, m_uTextStyle);
}

void COptionUI::PaintBkColor(HDC hDC) {
  if (m_bSelected && m_dwSelectedBkColor) {
    CRenderEngine::DrawColor(hDC, m_rcItem, m_dwSelectedBkColor, m_cxyBorderRound);
    return;
  }
  CButtonUI::PaintBkColor(hDC);
}

void COptionUI::PaintStatusImage(HDC hDC) {
  if (m_bSelected && IsEnabled()) {
    if ((m_uButtonState & UISTATE_HOT) && DrawImage(hDC, m_sSelectedHotImage)) return;
    if (DrawImage(hDC, m_sSelectedImage)) return;
  }
  if (m_bSelected && !IsEnabled()) {
    // Locked yet on: the skin's disabled-selected image, or the selected one
    // dimmed; never the empty box, which would say off.
    if (DrawImage(hDC, GetCustomAttribute("selecteddisabledimage"))) return;
    if (DrawImage(hDC, m_sSelectedImage, "fade='140'")) return;
  }
  CButtonUI::PaintStatusImage(hDC);
}

void COptionUI::PaintText(HDC hDC) {
  if (m_bSelected && m_dwSelectedTextColor && IsEnabled()) {
    const DWORD saved = m_dwTextColor;
    const DWORD savedHot = m_dwHotTextColor;
    m_dwTextColor = m_dwHotTextColor = m_dwSelectedTextColor;
    CButtonUI::PaintText(hDC);
    m_dwTextColor = saved;
    m_dwHotTextColor = savedHot;
    return;
  }
  CButtonUI::PaintText(hDC);
}

// The fore image (or colour) covers the part of the bar up to the value.
void CProgressUI::PaintForeImage(HDC hDC) {
  const long range = std::max(1, m_nMax - m_nMin);
  const long offset = std::clamp(m_nValue - m_nMin, 0, m_nMax - m_nMin);
  RECT bar = m_rcItem;
  if (m_bHorizontal)
    bar.right = m_rcItem.left + m_rcItem.Width() * offset / range;
  else
    bar.top = m_rcItem.bottom - m_rcItem.Height() * offset / range;
  if (bar.IsEmpty() || !hDC || !hDC->painter) return;
  QPainter& p = *hDC->painter;
  p.save();
  p.setClipRect(ToQRect(bar), Qt::IntersectClip);
  if (!DrawImage(hDC, m_sForeImage)) {
    DWORD color = 0;
    if (ParseUIColor(GetCustomAttribute("forecolor").GetData(), color) && color)
      CRenderEngine::DrawColor(hDC, m_rcItem, color, m_cxyBorderRound);
  }
  p.restore();
}

void CSliderUI::PaintStatusImage(HDC hDC) {
  const RECT thumb = GetThumbRect();
  const RECT relative{thumb.left - m_rcItem.left, thumb.top - m_rcItem.top,
                      thumb.right - m_rcItem.left, thumb.bottom - m_rcItem.top};
  CDuiString modify;
  modify.Format("dest='%d,%d,%d,%d'", static_cast<int>(relative.left),
                static_cast<int>(relative.top), static_cast<int>(relative.right),
                static_cast<int>(relative.bottom));
  const CDuiString& image = (m_uButtonState & UISTATE_CAPTURED) && !m_sThumbPushedImage.IsEmpty()
                                ? m_sThumbPushedImage
                                : m_sThumbImage;
  if (!CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, hDC->rcPaint, image.GetData(),
                                      modify.GetData()))
    CRenderEngine::DrawColor(hDC, thumb, 0xFFFFFFFF, {m_szThumb.cx, m_szThumb.cy});
}

namespace {

// What an edit shows of its first `count` characters (bullets in password mode).
QString ShownPrefix(const CDuiString& text, int count, bool password) {
  return password ? QString(count, QChar(0x2022)) : ToQString(text.Left(count));
}

constexpr DWORD kSelectionColor = 0xFF1E5A8C;

}  // namespace

RECT CEditUI::GetCaretRect() const {
  const RECT rc = Deflate(m_rcItem, m_rcTextPadding);
  const QFontMetricsF metrics(CRenderEngine::GetFont(m_pManager, m_iFont));
  const QString before = ShownPrefix(m_sText, m_nCaret, m_bPasswordMode);
  const long x =
      rc.left + static_cast<long>(metrics.horizontalAdvance(before + ToQString(m_sPreedit)));
  const long h = static_cast<long>(metrics.height());
  const long top = (rc.top + rc.bottom - h) / 2;
  return {std::min(x, rc.right - 1), top, std::min(x, rc.right - 1) + 1, top + h};
}

int CEditUI::HitTest(POINT pt) const {
  const RECT rc = Deflate(m_rcItem, m_rcTextPadding);
  const QFontMetricsF metrics(CRenderEngine::GetFont(m_pManager, m_iFont));
  const double x = pt.x - rc.left;
  double previous = 0;
  const int length = m_sText.GetLength();
  for (int i = 1; i <= length; ++i) {
    const double width = metrics.horizontalAdvance(ShownPrefix(m_sText, i, m_bPasswordMode));
    // The nearer edge of the character under the point.
    if (x < (previous + width) / 2) return i - 1;
    previous = width;
  }
  return length;
}

void CEditUI::PaintText(HDC hDC) {
  const RECT rc = Deflate(m_rcItem, m_rcTextPadding);
  const UINT style = (m_uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  const bool focused = IsFocused();
  if (m_sText.IsEmpty() && m_sPreedit.IsEmpty()) {
    if (!m_sTipValue.IsEmpty() && !focused)
      CRenderEngine::DrawText(hDC, m_pManager, rc, m_sTipValue, Opaque(m_dwTipValueColor), m_iFont,
                              style);
  } else {
    const DWORD color = IsEnabled()
                            ? m_dwTextColor
                            : (m_dwDisabledTextColor ? m_dwDisabledTextColor : m_dwTextColor);
    const QFont font = CRenderEngine::GetFont(m_pManager, m_iFont);
    const QFontMetricsF metrics(font);
    int start = 0, end = 0;
    GetSel(start, end);
    if (focused && start != end && m_sPreedit.IsEmpty()) {
      RECT selection = rc;
      selection.left =
          rc.left + static_cast<long>(metrics.horizontalAdvance(ShownPrefix(m_sText, start, m_bPasswordMode)));
      selection.right =
          std::min<long>(rc.right, rc.left + static_cast<long>(std::ceil(metrics.horizontalAdvance(
                                                 ShownPrefix(m_sText, end, m_bPasswordMode)))));
      const long h = static_cast<long>(metrics.height());
      selection.top = (rc.top + rc.bottom - h) / 2;
      selection.bottom = selection.top + h;
      CRenderEngine::DrawColor(hDC, selection, kSelectionColor);
    }
    CDuiString shown = m_sText;
    if (m_bPasswordMode) {
      shown.Empty();
      for (int i = 0; i < m_sText.GetLength(); ++i) shown += U'\u2022';
    }
    if (m_sPreedit.IsEmpty()) {
      CRenderEngine::DrawText(hDC, m_pManager, rc, shown, Opaque(color), m_iFont, style);
    } else if (hDC && hDC->painter) {
      // Composing text sits at the caret, underlined as input methods show it,
      // with the rest of the text after it.
      const QString before = ShownPrefix(m_sText, m_nCaret, m_bPasswordMode);
      const QString preedit = ToQString(m_sPreedit);
      const QString after = ToQString(shown.Mid(m_nCaret));
      QPainter& p = *hDC->painter;
      p.save();
      p.setClipRect(ToQRect(rc), Qt::IntersectClip);
      p.setPen(CRenderEngine::FromArgb(Opaque(color)));
      QRectF line = ToQRect(rc);
      p.setFont(font);
      p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, before);
      line.setLeft(line.left() + metrics.horizontalAdvance(before));
      QFont underlined = font;
      underlined.setUnderline(true);
      p.setFont(underlined);
      p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, preedit);
      line.setLeft(line.left() + metrics.horizontalAdvance(preedit));
      p.setFont(font);
      p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, after);
      p.restore();
    }
  }
  if (focused && !m_bReadOnly)
    CRenderEngine::DrawColor(hDC, GetCaretRect(), Opaque(m_dwTextColor));
}

void CComboUI::PaintStatusImage(HDC hDC) {
  const bool hot = m_pManager && m_pManager->GetHotControl() == this;
  if (!IsEnabled() && DrawImage(hDC, GetCustomAttribute("disabledimage"))) return;
  if (m_bDropped && DrawImage(hDC, GetCustomAttribute("pushedimage"))) return;
  if (hot && DrawImage(hDC, GetCustomAttribute("hotimage"))) return;
  DrawImage(hDC, GetCustomAttribute("normalimage"));
}

void CComboUI::PaintText(HDC hDC) {
  const CDuiString text = GetText();
  if (text.IsEmpty()) return;
  RECT padding{6, 0, 24, 0};
  ParseUIRect(GetCustomAttribute("textpadding").GetData(), padding);
  DWORD color = OwnerColor(this, "itemtextcolor");
  if (!color) color = m_dwTextColor ? m_dwTextColor : 0xFFE6E8EE;
  int font = m_iFont;
  ParseUIInt(GetCustomAttribute("itemfont").GetData(), font);
  CRenderEngine::DrawText(hDC, m_pManager, Deflate(m_rcItem, padding), text,
                          Opaque(IsEnabled() ? color : 0xFF5C626E), font,
                          DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

namespace {

// Row background from the owner's item looks: selected, then hot, then plain.
void PaintRowBk(HDC hDC, CControlUI* row, IListOwnerUI* owner, bool selected, bool hot) {
  CControlUI* ownerControl = owner ? owner->AsControl() : nullptr;
  DWORD color = 0;
  if (selected) color = OwnerColor(ownerControl, "itemselectedbkcolor");
  if (!color && hot) color = OwnerColor(ownerControl, "itemhotbkcolor");
  if (!color) color = OwnerColor(ownerControl, "itembkcolor");
  if (color) CRenderEngine::DrawColor(hDC, row->GetPos(), color);
}

}  // namespace

void CListLabelElementUI::PaintBkColor(HDC hDC) {
  CLabelUI::PaintBkColor(hDC);
  PaintRowBk(hDC, this, m_pOwner, m_bSelected, m_bHot);
}

void CListLabelElementUI::PaintText(HDC hDC) {
  const CDuiString text = GetText();
  if (text.IsEmpty()) return;
  CControlUI* owner = m_pOwner ? m_pOwner->AsControl() : nullptr;
  DWORD color = 0;
  if (m_bSelected) color = OwnerColor(owner, "itemselectedtextcolor");
  if (!color && m_bHot) color = OwnerColor(owner, "itemhottextcolor");
  if (!color) color = OwnerColor(owner, "itemtextcolor");
  if (!color) color = m_dwTextColor ? m_dwTextColor : 0xFFE6E8EE;
  if (!IsEnabled())
    color = OwnerColor(owner, "itemdisabledtextcolor") ? OwnerColor(owner, "itemdisabledtextcolor")
                                                       : 0xFF5C626E;
  int font = m_iFont;
  if (owner) ParseUIInt(owner->GetCustomAttribute("itemfont").GetData(), font);
  RECT padding = m_rcTextPadding;
  if (owner && padding.IsEmpty()) {
    padding = {8, 0, 8, 0};
    ParseUIRect(owner->GetCustomAttribute("itemtextpadding").GetData(), padding);
  }
  CRenderEngine::DrawText(hDC, m_pManager, Deflate(m_rcItem, padding), text, Opaque(color), font,
                          DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CListContainerElementUI::PaintBkColor(HDC hDC) {
  CHorizontalLayoutUI::PaintBkColor(hDC);
  PaintRowBk(hDC, this, m_pOwner, m_bSelected, m_bHot);
}

// Hue across, brightness down, then a hue bar; the picked colour is marked.
void CColorPaletteUI::PaintBkImage(HDC hDC) {
  if (!hDC || !hDC->painter || m_rcItem.IsEmpty()) return;
  QPainter& p = *hDC->painter;
  const QRectF all = ToQRect(m_rcItem);
  const double fieldHeight =
      m_nPalletHeight > 0 ? std::min<double>(m_nPalletHeight, all.height()) : all.height();
  const QRectF field(all.left(), all.top(), all.width(), fieldHeight);
  QLinearGradient hue(field.topLeft(), field.topRight());
  for (int i = 0; i <= 6; ++i)
    hue.setColorAt(i / 6.0, QColor::fromHsvF(i == 6 ? 0.0 : i / 6.0, 1, 1));
  p.fillRect(field, hue);
  QLinearGradient dark(field.topLeft(), field.bottomLeft());
  dark.setColorAt(0, QColor(0, 0, 0, 0));
  dark.setColorAt(1, QColor(0, 0, 0, 255));
  p.fillRect(field, dark);
  if (m_nBarHeight > 0 && fieldHeight + m_nBarHeight <= all.height() + 0.5) {
    const QRectF bar(all.left(), all.bottom() - m_nBarHeight, all.width(), m_nBarHeight);
    p.fillRect(bar, CRenderEngine::FromArgb(m_dwSelectColor | 0xFF000000));
  }
}

bool CMenuElementUI::HasSubMenu() const {
  for (CControlUI* item : m_items)
    if (item->GetInterface("MenuElement")) return true;
  return false;
}

bool CMenuElementUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  return CControlUI::DoPaint(hDC, rcPaint, pStopControl);  // nested items belong to the submenu
}

CControlUI* CMenuElementUI::FindControl(FINDCONTROLPROC proc, void* data, UINT flags) {
  return CControlUI::FindControl(proc, data, flags);
}

// Icon, text, check mark and the submenu arrow.
void CMenuElementUI::PaintText(HDC hDC) {
  CControlUI* owner = m_pOwner ? m_pOwner->AsControl() : nullptr;
  const long iconSize = 16;
  const long middle = (m_rcItem.top + m_rcItem.bottom) / 2;
  if (!m_sIcon.IsEmpty()) {
    const RECT icon{m_rcItem.left + 8, middle - iconSize / 2, m_rcItem.left + 8 + iconSize,
                    middle + iconSize / 2};
    CRenderEngine::DrawImageString(hDC, m_pManager, icon, hDC->rcPaint, m_sIcon.GetData());
  }
  DWORD color = 0;
  if (m_bHot) color = OwnerColor(owner, "itemhottextcolor");
  if (!color) color = OwnerColor(owner, "itemtextcolor");
  if (!color) color = m_dwTextColor ? m_dwTextColor : 0xFFE6E8EE;
  if (!IsEnabled()) color = 0xFF5C626E;
  int font = m_iFont;
  if (owner) ParseUIInt(owner->GetCustomAttribute("itemfont").GetData(), font);
  const RECT text{m_rcItem.left + 32, m_rcItem.top, m_rcItem.right - 24, m_rcItem.bottom};
  CRenderEngine::DrawText(hDC, m_pManager, text, GetText(), Opaque(color), font,
                          DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (!hDC || !hDC->painter) return;
  QPainter& p = *hDC->painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(CRenderEngine::FromArgb(Opaque(color)), 1.5));
  if (m_bCheckItem && m_bChecked && m_sIcon.IsEmpty()) {
    const double x = m_rcItem.left + 10;
    p.drawPolyline(
        QPolygonF({QPointF(x, middle), QPointF(x + 4, middle + 4), QPointF(x + 11, middle - 4)}));
  }
  if (HasSubMenu()) {
    const double x = m_rcItem.right - 14;
    p.drawPolyline(
        QPolygonF({QPointF(x, middle - 4), QPointF(x + 4, middle), QPointF(x, middle + 4)}));
  }
  p.restore();
}

}  // namespace DuiLib
