#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "platform/audiochip/AudioChipLibrary.h"

namespace testsupport {

// One property read the way the device layer makes it: the text, or none when it fails.
inline std::optional<std::string> ReadProperty(platform::audiochip::AudioChipLibrary& chip,
                                               platform::audiochip::ConfLibDeviceInfo info,
                                               const char* name) {
  std::array<uint8_t, platform::audiochip::kPropertyBufferSize> value{};
  if (chip.PropertyControl(info, name, value.data(), nullptr, platform::audiochip::kPropertyRead) !=
      0) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(value.data()));
}

// One property write of a 32-bit value (float or int32): the library's result.
template <typename T>
int WriteProperty(platform::audiochip::AudioChipLibrary& chip,
                  platform::audiochip::ConfLibDeviceInfo info, const char* name, T number) {
  static_assert(sizeof(T) == 4);
  std::array<uint8_t, platform::audiochip::kPropertyBufferSize> value{};
  std::memcpy(value.data(), &number, sizeof number);
  return chip.PropertyControl(info, name, value.data(), nullptr,
                              platform::audiochip::kPropertyWrite);
}

}  // namespace testsupport
