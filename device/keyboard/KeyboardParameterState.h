#pragma once

#include <atomic>
#include <cstdint>

// The keyboard's lighting parameters on the program's scale. The light
// thread reads the mode and the speed and the notification reader writes the
// hardware profile, so those three are atomic; the rest is the UI thread's.
struct KeyboardParameterState {
  std::atomic<uint8_t> hardwareProfile{0};
  std::atomic<uint8_t> mode{0};  // mode index ("SelectItem")
  uint8_t brightness = 0;
  std::atomic<uint8_t> speed{0};  // program scale: 4 minus the device's
  uint8_t direction = 0;
  uint8_t colourful = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t zzccMode = 0;
  uint8_t customGroup = 0;
};
