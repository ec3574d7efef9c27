#pragma once

#include <atomic>
#include <cstdint>

#include "device/light/PointerLightEngine.h"

// The mode and speed of the stored lighting block, which the mouse pad's and
// the headset's light threads play; the UI thread sets them with the block.
struct LightingBlockModeSpeed {
  std::atomic<uint8_t> mode{0};   // mode index
  std::atomic<uint8_t> speed{0};  // program scale
};

// The pointer engine of the mouse pad and the headset, playing the stored
// block's mode and speed.
class LightingBlockLightEngine : public PointerLightEngine {
 public:
  LightingBlockLightEngine(LightKind kind, LedFrame& frame, const LightingBlockModeSpeed& block)
      : PointerLightEngine(kind, frame), block_(block) {}

  LightModeSpeed CurrentModeSpeed() override {
    return {block_.mode.load(std::memory_order_relaxed),
            block_.speed.load(std::memory_order_relaxed)};
  }

 private:
  const LightingBlockModeSpeed& block_;
};
