#pragma once

#include <atomic>
#include <cstdint>

// The mouse's lighting parameters on the program's scale. The light thread
// reads the mode and the speed; the rest is the UI thread's (hardware-profile
// notifications reach the device on the UI thread).
struct MouseParameterState {
  std::atomic<uint8_t> hardwareProfile{0};
  std::atomic<uint8_t> mode{0};  // mode index ("SelectItem")
  uint8_t brightness = 0;
  std::atomic<uint8_t> speed{0};  // program scale: 4 minus the device's
  uint8_t multiColor = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};
