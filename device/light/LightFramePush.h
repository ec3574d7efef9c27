#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/light/LedColor.h"
#include "device/light/LedFrame.h"

namespace DuiLib {
class CDeviceKeyButtonUI;
}
class LightFrameSender;

// A key button's light colour: red in the lowest byte (0x00BBGGRR).
constexpr uint32_t ButtonLightColor(const LedColor& color) {
  return static_cast<uint32_t>(color.red) | static_cast<uint32_t>(color.green) << 8 |
         static_cast<uint32_t>(color.blue) << 16;
}
static_assert(ButtonLightColor({0, 255, 0, 9}) == 0x0000FF00u);

using LightButtons = std::vector<DuiLib::CDeviceKeyButtonUI*>;

// Shows the frame on the page's visible key buttons (UI thread); nothing
// while controlLight is 0.
void PushLightFrame(const LedFrame& frame, const LightButtons& lightButtons, int controlLight);

// What the keyboard's frame push reads of its device besides the frame.
struct KeyboardFrameState {
  int controlLight = 1;
  int functionTab = 1;   // the key buttons show the frame only on tab 1
  uint8_t mode = 0;      // modes 29 and 30 stream the frame to the keyboard
  uint8_t ledCount = 0;  // the device information's key count
  std::span<const uint8_t> keyLedMap;  // LED i -> device LED slot; 170 or more: none
};

// Modes 29 (music) and 30 (host colours) stream every frame to the keyboard.
constexpr bool KeyboardModeStreams(uint8_t mode) { return mode == 29 || mode == 30; }

inline constexpr size_t kKeyboardFrameBytes = 512;
inline constexpr uint8_t kKeyboardMaxStreamLeds = 170;

// The keyboard's stream buffer: three scaled bytes per device LED slot.
// Returns the number of bytes to stream (3 per device LED, at most 170 LEDs).
size_t BuildKeyboardStreamFrame(const LedFrame& frame, const KeyboardFrameState& state,
                                uint8_t (&buffer)[kKeyboardFrameBytes]);

// The keyboard's push: buttons lit on the light tab and dark elsewhere, and in
// the streaming modes the frame handed to the sender. Never waits.
void PushKeyboardLightFrame(const LedFrame& frame, const LightButtons& lightButtons,
                            const KeyboardFrameState& state, LightFrameSender& sender);
