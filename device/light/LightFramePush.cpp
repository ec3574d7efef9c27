#include "device/light/LightFramePush.h"

#include <algorithm>
#include <cstring>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/light/LightFrameSender.h"

namespace {

constexpr int kLightFunctionTab = 1;

uint8_t Scaled(uint8_t value, uint8_t level) { return static_cast<uint8_t>(value * level >> 8); }

}  // namespace

void PushLightFrame(const LedFrame& frame, const LightButtons& lightButtons, int controlLight) {
  if (controlLight == 0) return;
  const size_t count = std::min(frame.size(), lightButtons.size());
  for (size_t i = 0; i < count; ++i) {
    DuiLib::CDeviceKeyButtonUI* button = lightButtons[i];
    if (button == nullptr || !button->IsVisible()) continue;
    const LedColor led = frame.GetColor(i);
    button->SetLightColor(ButtonLightColor(led), led.level, true);
  }
}

size_t BuildKeyboardStreamFrame(const LedFrame& frame, const KeyboardFrameState& state,
                                uint8_t (&buffer)[kKeyboardFrameBytes]) {
  std::memset(buffer, 0, sizeof buffer);
  const size_t count = std::min(frame.size(), state.keyLedMap.size());
  for (size_t i = 0; i < count; ++i) {
    const uint8_t slot = state.keyLedMap[i];
    if (slot >= kKeyboardMaxStreamLeds) continue;
    const LedColor led = frame.GetColor(i);
    buffer[3 * slot] = Scaled(led.red, led.level);
    buffer[3 * slot + 1] = Scaled(led.green, led.level);
    buffer[3 * slot + 2] = Scaled(led.blue, led.level);
  }
  return 3u * std::min(state.ledCount, kKeyboardMaxStreamLeds);
}

void PushKeyboardLightFrame(const LedFrame& frame, const LightButtons& lightButtons,
                            const KeyboardFrameState& state, LightFrameSender& sender) {
  if (state.controlLight == 0) return;
  const size_t count = std::min(frame.size(), lightButtons.size());
  for (size_t i = 0; i < count; ++i) {
    DuiLib::CDeviceKeyButtonUI* button = lightButtons[i];
    if (button == nullptr) continue;
    if (button->IsVisible() && state.functionTab == kLightFunctionTab) {
      const LedColor led = frame.GetColor(i);
      button->SetLightColor(ButtonLightColor(led), led.level, true);
    } else {
      button->SetLightColor(0, 0, true);
    }
  }
  if (!KeyboardModeStreams(state.mode)) return;
  uint8_t buffer[kKeyboardFrameBytes];
  const size_t length = BuildKeyboardStreamFrame(frame, state, buffer);
  sender.Offer(buffer, length);
}
