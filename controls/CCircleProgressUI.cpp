#include "controls/CCircleProgressUI.h"

#include <algorithm>

namespace DuiLib {

void* CCircleProgressUI::GetInterface(const CDuiString& name) {
  if (name == "CircleProgress") return this;
  return CProgressUI::GetInterface(name);
}

int CCircleProgressUI::SweepDegrees(int value, int min, int max) {
  if (max <= min) return 0;
  const long long sweep =
      (static_cast<long long>(value) - min) * 360 / (static_cast<long long>(max) - min);
  return static_cast<int>(std::clamp(sweep, 0LL, 360LL));
}

}  // namespace DuiLib
