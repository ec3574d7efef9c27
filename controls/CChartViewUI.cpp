#include "controls/CChartViewUI.h"

#include <algorithm>

#include "dui/render/CRenderEngine.h"
#include "dui/render/UIPaintContext.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

constexpr DWORD kPieColors[18] = {
    0xFF3F96F5, 0xFFFF5A01, 0xFF6AF4C0, 0xFFF5EA6A, 0xFFFC7B97, 0xFFA2F53F,
    0xFF9D90FC, 0xFFD290FC, 0xFF7FB0CB, 0xFFF4C471, 0xFFA2C285, 0xFFBD1717,
    0xFFBD17B3, 0xFF6117BD, 0xFF172BBD, 0xFF12884C, 0xFF887912, 0xFF882612,
};

constexpr int kMargin = 5;
constexpr int kLegendWidth = 100;
constexpr int kLegendSquare = 18;
constexpr int kLegendRowGap = 4;
constexpr int kLegendTextOffset = kLegendSquare + 5;
constexpr int kHistogramBand = 25;
// Two soft discs under the pie: ARGB (30,30,30,30) grown by 4, (100,100,100,100) by 1.
constexpr DWORD kOuterShadow = 0x1E1E1E1E;
constexpr DWORD kInnerShadow = 0x64646464;

RECT Grown(const RECT& rc, long by) {
  return {rc.left - by, rc.top - by, rc.right + by, rc.bottom + by};
}

void TraceBadNumber(LPCTSTR name, LPCTSTR value) {
  DebugOutput(std::string("skin: bad number in ") + name + ": " + (value ? value : "") + "\n");
}

}  // namespace

void* CChartViewUI::GetInterface(const CDuiString& name) {
  if (name == "ChartView") return this;
  return CControlUI::GetInterface(name);
}

void CChartViewUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const CDuiString key(name ? name : "");
  int number = 0;
  if (key == "view") {
    if (CDuiString(value) == "pie")
      m_view = kPieView;
    else if (CDuiString(value) == "histpgram")
      m_view = kHistogramView;
  } else if (key == "shadowimage") {
    m_shadowImage = value;
  } else if (key == "shadowimageheight") {
    if (ParseUIInt(value, number))
      m_shadowImageHeight = number;
    else
      TraceBadNumber(name, value);
  } else if (key == "pillarimage") {
    m_pillarImage = value;
  } else if (key == "pillarimagewidth") {
    if (ParseUIInt(value, number))
      m_pillarImageWidth = number;
    else
      TraceBadNumber(name, value);
  } else if (key == "showhtml") {
    m_showHtml = CDuiString(value) == "true";
  } else if (key == "showtext") {
    m_showText = CDuiString(value) == "true";
  } else if (key == "textcolor") {
    DWORD color = 0;
    if (ParseUIColor(value, color))
      m_chartTextColor = color;
    else
      TraceBadNumber(name, value);
  } else if (key == "font") {
    if (ParseUIInt(value, number))
      m_chartFont = number;
    else
      TraceBadNumber(name, value);
  } else {
    CControlUI::SetAttribute(name, value);
    return;
  }
  Invalidate();
}

void CChartViewUI::AddItem(const CDuiString& name, double value) {
  m_items.push_back({name, value});
  Invalidate();
}

void CChartViewUI::RemoveAllItems() {
  m_items.clear();
  Invalidate();
}

std::vector<double> CChartViewUI::PieSweeps(const std::vector<ChartItem>& items) {
  double total = 0;
  for (const ChartItem& item : items) total += std::max(0.0, item.value);
  std::vector<double> sweeps;
  if (!(total > 0)) return sweeps;
  for (const ChartItem& item : items) sweeps.push_back(std::max(0.0, item.value) / total * 360.0);
  return sweeps;
}

int CChartViewUI::HistogramGap(long width, int pillarWidth) {
  if (pillarWidth <= 0 || width <= 0) return 0;
  return static_cast<int>(width / pillarWidth) * 2;
}

long CChartViewUI::PillarHeight(long bandHeight, double value, double largest) {
  if (!(largest > 0) || bandHeight <= 0) return 0;
  const double share = std::clamp(value / largest, 0.0, 1.0);
  return static_cast<long>(bandHeight * share);
}

DWORD CChartViewUI::PieColor(size_t index) { return kPieColors[index % 18]; }

RECT CChartViewUI::PieBox(const RECT& rc, bool showText) {
  const long legend = showText ? kLegendWidth : 0;
  const long width = rc.Width() - legend - 2 * kMargin;
  const long height = rc.Height() - 2 * kMargin;
  const long d = std::min(width, height);
  if (d <= 0) return {};
  const long left = rc.left + kMargin + (width - d) / 2;
  const long top = rc.top + kMargin + (height - d) / 2;
  return {left, top, left + d, top + d};
}

void CChartViewUI::PaintBorder(HDC hDC) {
  CControlUI::PaintBorder(hDC);
  if (m_view == kPieView)
    DoPaintPie(hDC);
  else if (m_view == kHistogramView)
    DoPaintHistogram(hDC);
}

void CChartViewUI::DoPaintPie(HDC hDC) {
  if (m_items.empty() || !hDC) return;
  const RECT box = PieBox(m_rcItem, m_showText);
  if (box.IsEmpty()) return;
  CRenderEngine::DrawEllipse(hDC, Grown(box, 4), kOuterShadow);
  CRenderEngine::DrawEllipse(hDC, Grown(box, 1), kInnerShadow);
  // A zero sum has no slices to share out: the shadows stay empty.
  const std::vector<double> sweeps = PieSweeps(m_items);
  double start = 0;
  for (size_t j = 0; j < sweeps.size(); ++j) {
    CRenderEngine::DrawPie(hDC, box, start, sweeps[j], PieColor(j));
    start += sweeps[j];
  }
  if (!m_showText) return;

  const long rows = static_cast<long>(m_items.size());
  const long block = rows * kLegendSquare + (rows - 1) * kLegendRowGap;
  long top = std::max(m_rcItem.top + kMargin, m_rcItem.top + (m_rcItem.Height() - block) / 2);
  const long squareLeft = box.right + 10;
  for (size_t j = 0; j < m_items.size(); ++j, top += kLegendSquare + kLegendRowGap) {
    CRenderEngine::DrawColor(
        hDC, {squareLeft, top, squareLeft + kLegendSquare, top + kLegendSquare}, PieColor(j));
    const RECT text{squareLeft + kLegendTextOffset, top, m_rcItem.right, top + kLegendSquare};
    constexpr UINT style = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    if (m_showHtml)
      CRenderEngine::DrawHtmlText(hDC, m_pManager, text, m_items[j].name, m_chartTextColor,
                                  m_chartFont, style);
    else
      CRenderEngine::DrawText(hDC, m_pManager, text, m_items[j].name, m_chartTextColor, m_chartFont,
                              style);
  }
}

void CChartViewUI::DoPaintHistogram(HDC hDC) {
  if (!hDC) return;
  const long band = m_showText ? kHistogramBand : 0;
  const long base = m_rcItem.bottom - band;
  if (!m_shadowImage.IsEmpty()) {
    const RECT shadow{m_rcItem.left, base - m_shadowImageHeight, m_rcItem.right, base};
    if (!CRenderEngine::DrawImageString(hDC, m_pManager, shadow, hDC->rcPaint,
                                        m_shadowImage.GetData()))
      m_shadowImage.Empty();
  }
  // Without a pillar width there is nothing to space the pillars by.
  const int width = m_pillarImageWidth;
  if (m_items.empty() || width <= 0) return;
  const long gap = HistogramGap(m_rcItem.Width(), width);
  double largest = 0;
  for (const ChartItem& item : m_items) largest = std::max(largest, item.value);
  long offset = gap;
  for (const ChartItem& item : m_items) {
    const long left = m_rcItem.left + offset;
    const long height = PillarHeight(m_rcItem.Height() - band, item.value, largest);
    if (height > 0 && !m_pillarImage.IsEmpty() &&
        !CRenderEngine::DrawImageString(hDC, m_pManager, {left, base - height, left + width, base},
                                        hDC->rcPaint, m_pillarImage.GetData()))
      m_pillarImage.Empty();
    if (m_showText)
      CRenderEngine::DrawText(
          hDC, m_pManager, {left - gap, base, left + width + gap, m_rcItem.bottom}, item.name,
          m_chartTextColor, m_chartFont, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    offset += gap + width;
  }
}

}  // namespace DuiLib
