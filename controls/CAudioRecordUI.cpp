#include "controls/CAudioRecordUI.h"

#include <algorithm>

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

}  // namespace DuiLib
