#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audiochip/SidetoneMixer.h"

namespace platform::audiochip {

// The sidetone element through libasound's simple mixer: the first element,
// by the given names in order, that has the playback control a call needs, on
// the first mixer device that has one. The devices are asked for on every call
// (a replugged headset gets a new card number).
class AlsaSidetoneMixer : public SidetoneMixer {
 public:
  using DeviceList = std::function<std::vector<std::string>()>;

  explicit AlsaSidetoneMixer(DeviceList devices,
                             std::vector<std::string> elementNames = {"Sidetone", "Mic"});

  Result<MixerReading> Volume() override;
  Result<void> SetVolume(long raw) override;
  Result<MixerReading> Decibels() override;
  Result<void> SetDecibels(long hundredths) override;
  Result<bool> SwitchOn() override;
  Result<void> SetSwitch(bool on) override;

 private:
  DeviceList devices_;
  std::vector<std::string> elementNames_;
};

// "hw:N" of each ALSA card on the USB device of the headset with these ids.
AlsaSidetoneMixer::DeviceList HeadsetCardMixers(uint16_t vendorId, uint16_t productId,
                                                std::string sysfsRoot);

}  // namespace platform::audiochip
