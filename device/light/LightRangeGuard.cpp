#include "device/light/LightRangeGuard.h"

#include <string>

#include "device/light/LightTables.h"
#include "platform/trace/DebugOutput.h"

namespace {

const char* SourceName(LightValueSource source) {
  switch (source) {
    case LightValueSource::LightInfo: return "lighting record";
    case LightValueSource::EffectStep: return "light effect step";
    case LightValueSource::KeyRecord: return "per-key light record";
    case LightValueSource::Count: break;
  }
  return "light value";
}

}  // namespace

uint8_t LightRangeGuard::Speed(uint8_t value, LightValueSource source) {
  return Clamp(value, source, "speed");
}

uint8_t LightRangeGuard::Brightness(uint8_t value, LightValueSource source) {
  return Clamp(value, source, "brightness");
}

uint8_t LightRangeGuard::Clamp(uint8_t value, LightValueSource source, const char* what) {
  static_assert(kMaxSpeed == kMaxBrightnessIndex);
  if (value <= kMaxSpeed) return value;
  if (!traced_[static_cast<int>(source)].exchange(true)) {
    DebugOutput(std::string(SourceName(source)) + ": " + what + " " + std::to_string(value) +
                " out of range, using 4\n");
  }
  return kMaxSpeed;
}
