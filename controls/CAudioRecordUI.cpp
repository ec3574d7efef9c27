#include "controls/CAudioRecordUI.h"

#include <algorithm>

#include "dui/render/CRenderEngine.h"

namespace DuiLib {

CAudioRecordUI::CAudioRecordUI() {
  for (int i = 0; i < 256; ++i) m_samples[i] = i;
}

void* CAudioRecordUI::GetInterface(const CDuiString& name) {
  if (name == "AudioRecord") return this;
  return CLabelUI::GetInterface(name);
}

int CAudioRecordUI::GetSample(int index) const {
  return index >= 0 && index < kSampleCount ? m_samples[index] : 0;
}

void CAudioRecordUI::SetSample(int index, int value) {
  if (index < 0 || index >= kSampleCount) return;
  m_samples[index] = value;
  Invalidate();
}

int CAudioRecordUI::LineCount(long width) {
  if (width <= 0) return 0;
  return static_cast<int>(std::min<long>(kSampleCount, (width + 1) / 2));
}

long CAudioRecordUI::LineTop(const RECT& rc, int sample) {
  const long height = rc.Height();
  const long s = std::clamp(sample, 0, kFullScale);
  return rc.top + (height - s * height / kFullScale);
}

void CAudioRecordUI::PaintBkColor(HDC hDC) {
  // The skin has no colour adjustment: white and black are drawn as they are.
  constexpr DWORD kBackground = 0xFFFFFFFF;
  constexpr DWORD kLine = 0xFF000000;
  CRenderEngine::DrawColor(hDC, m_rcItem, kBackground);
  const int lines = LineCount(m_rcItem.Width());
  for (int i = 0; i < lines; ++i) {
    const long x = m_rcItem.left + 2 * i;
    CRenderEngine::DrawColor(hDC, {x, LineTop(m_rcItem, m_samples[i]), x + 1, m_rcItem.bottom},
                             kLine);
  }
}

}  // namespace DuiLib
