#include "controls/CChartViewUI.h"

#include <algorithm>

#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

constexpr DWORD kPieColors[18] = {
    0xFF3F96F5, 0xFFFF5A01, 0xFF6AF4C0, 0xFFF5EA6A, 0xFFFC7B97, 0xFFA2F53F,
    0xFF9D90FC, 0xFFD290FC, 0xFF7FB0CB, 0xFFF4C471, 0xFFA2C285, 0xFFBD1717,
    0xFFBD17B3, 0xFF6117BD, 0xFF172BBD, 0xFF12884C, 0xFF887912, 0xFF882612,
};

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

void CChartViewUI::DoPaintPie(HDC) {}
void CChartViewUI::DoPaintHistogram(HDC) {}

}  // namespace DuiLib
