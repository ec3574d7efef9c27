#include "platform/audiochip/AlsaSidetoneMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/audiochip/UsbSoundCards.h"

namespace platform::audiochip {
namespace {

enum class Control { Volume, Switch };

struct MixerCloser {
  void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerCloser>;

// One element of an open mixer; closing the mixer frees the element.
struct OpenElement {
  MixerHandle mixer;
  snd_mixer_elem_t* element = nullptr;
};

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// libasound prints its own errors on standard error (a missing card, for one);
// ours go to the trace with the property that failed.
void QuietAlsa() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaMessage); });
}

bool HasControl(snd_mixer_elem_t* element, Control control) {
  return control == Control::Volume ? snd_mixer_selem_has_playback_volume(element) != 0
                                    : snd_mixer_selem_has_playback_switch(element) != 0;
}

std::string AlsaError(const std::string& what, int error) {
  return what + ": " + snd_strerror(error);
}

Result<OpenElement> Open(const AlsaSidetoneMixer::DeviceList& devices,
                         const std::vector<std::string>& names, Control control) {
  QuietAlsa();
  const std::vector<std::string> deviceNames = devices ? devices() : std::vector<std::string>{};
  if (deviceNames.empty()) return Fail("the headset has no sound card");
  std::string why;
  for (const std::string& device : deviceNames) {
    snd_mixer_t* raw = nullptr;
    int error = snd_mixer_open(&raw, 0);
    if (error < 0) return Fail(AlsaError("no mixer", error), -error);
    MixerHandle mixer(raw);
    if ((error = snd_mixer_attach(raw, device.c_str())) < 0 ||
        (error = snd_mixer_selem_register(raw, nullptr, nullptr)) < 0 ||
        (error = snd_mixer_load(raw)) < 0) {
      why = AlsaError(device, error);
      continue;
    }
    for (const std::string& name : names) {
      for (snd_mixer_elem_t* element = snd_mixer_first_elem(raw); element != nullptr;
           element = snd_mixer_elem_next(element)) {
        if (name == snd_mixer_selem_get_name(element) && HasControl(element, control)) {
          return OpenElement{std::move(mixer), element};
        }
      }
    }
    why = device + " has no sidetone element with a playback " +
          (control == Control::Volume ? "volume" : "switch");
  }
  return Fail(why);
}

}  // namespace

AlsaSidetoneMixer::AlsaSidetoneMixer(DeviceList devices, std::vector<std::string> elementNames)
    : devices_(std::move(devices)), elementNames_(std::move(elementNames)) {}

Result<MixerReading> AlsaSidetoneMixer::Volume() {
  auto open = Open(devices_, elementNames_, Control::Volume);
  if (!open) return Unexpected<Error>{open.error()};
  MixerReading reading;
  int error = snd_mixer_selem_get_playback_volume_range(open->element, &reading.min, &reading.max);
  if (error >= 0) {
    error = snd_mixer_selem_get_playback_volume(open->element, SND_MIXER_SCHN_MONO, &reading.value);
  }
  if (error < 0) return Fail(AlsaError("sidetone volume", error), -error);
  return reading;
}

Result<void> AlsaSidetoneMixer::SetVolume(long raw) {
  auto open = Open(devices_, elementNames_, Control::Volume);
  if (!open) return Unexpected<Error>{open.error()};
  long min = 0;
  long max = 0;
  int error = snd_mixer_selem_get_playback_volume_range(open->element, &min, &max);
  if (error >= 0) {
    error = snd_mixer_selem_set_playback_volume_all(open->element, std::clamp(raw, min, max));
  }
  if (error < 0) return Fail(AlsaError("sidetone volume", error), -error);
  return {};
}

Result<MixerReading> AlsaSidetoneMixer::Decibels() {
  auto open = Open(devices_, elementNames_, Control::Volume);
  if (!open) return Unexpected<Error>{open.error()};
  MixerReading reading;
  if (snd_mixer_selem_get_playback_dB_range(open->element, &reading.min, &reading.max) < 0) {
    return Fail("the sidetone element has no dB scale");
  }
  const int error =
      snd_mixer_selem_get_playback_dB(open->element, SND_MIXER_SCHN_MONO, &reading.value);
  if (error < 0) return Fail(AlsaError("sidetone dB", error), -error);
  return reading;
}

Result<void> AlsaSidetoneMixer::SetDecibels(long hundredths) {
  auto open = Open(devices_, elementNames_, Control::Volume);
  if (!open) return Unexpected<Error>{open.error()};
  snd_mixer_elem_t* element = open->element;
  long min = 0;
  long max = 0;
  if (snd_mixer_selem_get_playback_dB_range(element, &min, &max) < 0) {
    return Fail("the sidetone element has no dB scale");
  }
  hundredths = std::clamp(hundredths, min, max);
  // The raw steps on either side of the level, and whichever lies nearer.
  long below = 0;
  long above = 0;
  long belowLevel = 0;
  long aboveLevel = 0;
  int error = snd_mixer_selem_ask_playback_dB_vol(element, hundredths, -1, &below);
  if (error >= 0) error = snd_mixer_selem_ask_playback_dB_vol(element, hundredths, 1, &above);
  if (error >= 0) error = snd_mixer_selem_ask_playback_vol_dB(element, below, &belowLevel);
  if (error >= 0) error = snd_mixer_selem_ask_playback_vol_dB(element, above, &aboveLevel);
  if (error >= 0) {
    const long raw =
        std::labs(hundredths - belowLevel) <= std::labs(aboveLevel - hundredths) ? below : above;
    error = snd_mixer_selem_set_playback_volume_all(element, raw);
  }
  if (error < 0) return Fail(AlsaError("sidetone dB", error), -error);
  return {};
}

Result<bool> AlsaSidetoneMixer::SwitchOn() {
  auto open = Open(devices_, elementNames_, Control::Switch);
  if (!open) return Unexpected<Error>{open.error()};
  int on = 0;
  const int error = snd_mixer_selem_get_playback_switch(open->element, SND_MIXER_SCHN_MONO, &on);
  if (error < 0) return Fail(AlsaError("sidetone switch", error), -error);
  return on != 0;
}

Result<void> AlsaSidetoneMixer::SetSwitch(bool on) {
  auto open = Open(devices_, elementNames_, Control::Switch);
  if (!open) return Unexpected<Error>{open.error()};
  const int error = snd_mixer_selem_set_playback_switch_all(open->element, on ? 1 : 0);
  if (error < 0) return Fail(AlsaError("sidetone switch", error), -error);
  return {};
}

AlsaSidetoneMixer::DeviceList HeadsetCardMixers(uint16_t vendorId, uint16_t productId,
                                                std::string sysfsRoot) {
  return [vendorId, productId, sysfsRoot = std::move(sysfsRoot)] {
    std::vector<std::string> devices;
    for (int card : UsbSoundCards(vendorId, productId, sysfsRoot)) {
      devices.push_back("hw:" + std::to_string(card));
    }
    return devices;
  };
}

}  // namespace platform::audiochip
