#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The DPI figures of the mouse's slider steps, from device information bytes
// 9-10 (sensor), 11 (DPI per step), 12-13 (highest step) and 14-15 (lowest
// DPI). On sensor 0x3325 the steps above 48 count 200 DPI each.
struct MouseDpiScale {
  static constexpr uint16_t kWideSensor = 0x3325;
  static constexpr int kWideFrom = 48;
  static constexpr int kWideStepDpi = 200;

  uint16_t sensor = 0;
  uint8_t dpiStep = 0;
  uint16_t highestStep = 0;
  uint16_t lowestDpi = 0;

  static MouseDpiScale FromDeviceInfo(const std::array<uint8_t, 34>& info);

  int StepToDpi(int step) const;
  // The step of a typed figure: below the lowest DPI counts as step 0, above
  // the highest step's figure as the highest step; the inverse of StepToDpi,
  // truncating. Empty when the device reports a DPI step of 0.
  std::optional<int> DpiToStep(int dpi) const;
  int HighestDpi() const { return StepToDpi(highestStep); }
};
