#include "device/mouse/MouseDpiScale.h"

#include <algorithm>

MouseDpiScale MouseDpiScale::FromDeviceInfo(const std::array<uint8_t, 34>& info) {
  const auto half = [&](size_t at) { return static_cast<uint16_t>(info[at] | info[at + 1] << 8); };
  return {half(9), info[11], half(12), half(14)};
}

int MouseDpiScale::StepToDpi(int step) const {
  if (sensor == kWideSensor && step > kWideFrom) {
    return lowestDpi + kWideFrom * dpiStep + (step - kWideFrom) * kWideStepDpi;
  }
  return lowestDpi + step * dpiStep;
}

std::optional<int> MouseDpiScale::DpiToStep(int dpi) const {
  if (dpiStep == 0) return std::nullopt;
  const int above = std::max(dpi, static_cast<int>(lowestDpi)) - lowestDpi;
  const int wideFrom = kWideFrom * dpiStep;  // above the lowest DPI
  int step = 0;
  if (sensor == kWideSensor && above > wideFrom) {
    step = kWideFrom + (above - wideFrom) / kWideStepDpi;
  } else {
    step = above / dpiStep;
  }
  return std::min(step, static_cast<int>(highestStep));
}
