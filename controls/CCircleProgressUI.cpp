#include "controls/CCircleProgressUI.h"

#include <algorithm>
#include <string>

#include "dui/render/CRenderEngine.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

// Where the pie starts: the bottom of the ring, turning clockwise.
constexpr double kStartDegrees = 90;
constexpr DWORD kInnerColor = 0xFFFFFFFF;

}  // namespace

void* CCircleProgressUI::GetInterface(const CDuiString& name) {
  if (name == "CircleProgress") return this;
  return CProgressUI::GetInterface(name);
}

void CCircleProgressUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (!EqualsNoCase(name, "forecolor")) {
    CProgressUI::SetAttribute(name, value);
    return;
  }
  DWORD color = 0;
  if (ParseUIColor(value, color))
    SetForeColor(color);
  else
    DebugOutput(std::string("skin: bad colour in forecolor: ") + (value ? value : "") + "\n");
}

void CCircleProgressUI::SetForeColor(DWORD color) {
  if (m_foreColor == color) return;
  m_foreColor = color;
  Invalidate();
}

int CCircleProgressUI::SweepDegrees(int value, int min, int max) {
  if (max <= min) return 0;
  const long long sweep =
      (static_cast<long long>(value) - min) * 360 / (static_cast<long long>(max) - min);
  return static_cast<int>(std::clamp(sweep, 0LL, 360LL));
}

void CCircleProgressUI::PaintBkColor(HDC hDC) {
  CRenderEngine::DrawEllipse(hDC, m_rcItem, m_dwBackColor);
}

void CCircleProgressUI::PaintForeColor(HDC hDC) {
  const int sweep = SweepDegrees(m_nValue, m_nMin, m_nMax);
  if (sweep > 0) CRenderEngine::DrawPie(hDC, m_rcItem, kStartDegrees, sweep, m_foreColor);
  const RECT inner{m_rcItem.left + kRingWidth, m_rcItem.top + kRingWidth,
                   m_rcItem.right - kRingWidth, m_rcItem.bottom - kRingWidth};
  CRenderEngine::DrawEllipse(hDC, inner, kInnerColor);
}

}  // namespace DuiLib
