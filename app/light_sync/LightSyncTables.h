#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/light/LightTables.h"

// The synchronised effects use the light engine's colour wheel (its first
// 192 entries), breathing curve and brightness levels; only the step
// thresholds are their own.
inline constexpr uint8_t kSyncWheelLength = 192;
inline constexpr uint8_t kSyncBreathLength = 128;
inline constexpr size_t kSyncModeCount = 5;
inline constexpr size_t kSyncSpeedCount = 15;
inline constexpr uint8_t kSyncMaxSpeed = kSyncSpeedCount - 1;

using SyncThresholdRow = std::array<uint8_t, kSyncSpeedCount>;

// Counted ticks per step, by mode and speed level: levels 0-4 wait 8, 6, 4,
// 2 and 1 ticks, the others step on every tick.
inline constexpr std::array<SyncThresholdRow, kSyncModeCount> SyncStepThresholds = [] {
  std::array<SyncThresholdRow, kSyncModeCount> rows{};
  for (SyncThresholdRow& row : rows) row = {8, 6, 4, 2, 1};
  return rows;
}();

// Out-of-range levels (a damaged profile) read as the highest one.
constexpr uint8_t SyncBrightness(uint8_t level) {
  return BrightnessLevels[level > kMaxBrightnessIndex ? kMaxBrightnessIndex : level];
}
constexpr uint8_t SyncThreshold(uint8_t mode, uint8_t speed) {
  return SyncStepThresholds[mode < kSyncModeCount ? mode : 0][speed > kSyncMaxSpeed ? kSyncMaxSpeed : speed];
}
