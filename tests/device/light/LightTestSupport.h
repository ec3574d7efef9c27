#pragma once

#include <cstdint>

#include "device/light/LedFrame.h"
#include "device/light/LightEngine.h"

namespace lighttest {

// An engine over its own frame, with a lighting record already taken.
struct EngineFixture {
  explicit EngineFixture(LightKind kind = LightKind::Mouse, size_t leds = 15) : engine(kind, frame) {
    frame.Resize(leds);
  }
  void SetInfo(const LightInfo& info) {
    engine.SetLightInfo(info);
    engine.RefreshLightInfo();
  }
  LedColor Led(size_t i) const { return frame.GetColor(i); }

  LedFrame frame;
  LightEngine engine;
};

inline LightInfo Info(uint8_t mode, uint8_t light, uint8_t speed, uint8_t multi = 0,
                      uint8_t r = 10, uint8_t g = 20, uint8_t b = 30, uint8_t fx = 1) {
  LightInfo info;
  info.SelectItem = mode;
  info.Light = light;
  info.Speed = speed;
  info.Fx = fx;
  info.MultiColor = multi;
  info.Red = r;
  info.Green = g;
  info.Blue = b;
  return info;
}

inline bool Same(const LedColor& a, const LedColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.level == b.level;
}

}  // namespace lighttest
