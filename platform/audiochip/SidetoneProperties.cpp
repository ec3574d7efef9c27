#include "platform/audiochip/SidetoneProperties.h"

#include <algorithm>
#include <cmath>

#include "platform/audiochip/AudioChipLibrary.h"
#include "platform/audiochip/PropertyText.h"

namespace platform::audiochip {
namespace {

Result<void> MaxVolume(SidetoneMixer& mixer, uint8_t* value, int access) {
  if (access != kPropertyRead) return Fail("is read only");
  auto volume = mixer.Volume();
  if (!volume) return Unexpected<Error>{volume.error()};
  PutInteger(value, volume->max);
  return {};
}

Result<void> Mute(SidetoneMixer& mixer, uint8_t* value, int access) {
  // The element's switch is on while the microphone is heard.
  if (access == kPropertyWrite) return mixer.SetSwitch(TakeInteger(value) == 0);
  auto on = mixer.SwitchOn();
  if (!on) return Unexpected<Error>{on.error()};
  PutText(value, *on ? "0" : "1");
  return {};
}

Result<void> ScalarLevel(SidetoneMixer& mixer, uint8_t* value, int access) {
  auto volume = mixer.Volume();
  if (!volume) return Unexpected<Error>{volume.error()};
  const long span = volume->max - volume->min;
  if (span <= 0) return Fail("the sidetone volume has no range");
  if (access == kPropertyRead) {
    const double fraction = static_cast<double>(volume->value - volume->min) / span;
    PutNumber(value, static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
    return {};
  }
  const float level = TakeFloat(value);
  if (std::isnan(level)) return Fail("is not a number");
  const double fraction = std::clamp(static_cast<double>(level), 0.0, 1.0);
  return mixer.SetVolume(volume->min + std::lround(fraction * span));
}

Result<void> DecibelLevel(SidetoneMixer& mixer, uint8_t* value, int access) {
  auto decibels = mixer.Decibels();
  if (!decibels) return Unexpected<Error>{decibels.error()};
  if (access == kPropertyRead) {
    PutNumber(value, static_cast<float>(decibels->value) / 100.0f);
    return {};
  }
  const float level = TakeFloat(value);
  if (std::isnan(level)) return Fail("is not a number");
  const double hundredths =
      std::clamp(static_cast<double>(level) * 100.0, static_cast<double>(decibels->min),
                 static_cast<double>(decibels->max));
  return mixer.SetDecibels(std::lround(hundredths));
}

struct SidetoneProperty {
  std::string_view name;
  Result<void> (*control)(SidetoneMixer&, uint8_t*, int);
};

constexpr SidetoneProperty kProperties[] = {
    {"GetAAMaxVol", MaxVolume},
    {"AAMuteControl", Mute},
    {"AAVolumeScalarControl", ScalarLevel},
    {"AAVolumeControl", DecibelLevel},
};

const SidetoneProperty* Find(std::string_view name) {
  for (const SidetoneProperty& property : kProperties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

}  // namespace

bool IsSidetoneProperty(std::string_view name) { return Find(name) != nullptr; }

Result<void> SidetonePropertyControl(SidetoneMixer& mixer, std::string_view name, uint8_t* value,
                                     int access) {
  const SidetoneProperty* property = Find(name);
  if (property == nullptr) return Fail("is no monitoring property");
  return property->control(mixer, value, access);
}

}  // namespace platform::audiochip
