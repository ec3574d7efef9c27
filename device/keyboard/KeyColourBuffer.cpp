#include "device/keyboard/KeyColourBuffer.h"

#include <algorithm>
#include <string>

#include "device/keys/KeyPositionMap.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr uint32_t kColourMemorySize = 65536;

// keys × 3 when the transfer fits its page and the memory; 0 (traced) when not.
uint32_t TransferLength(int keys, int group) {
  if (keys < 0 || keys > kMaxKeyPositions) {
    DebugOutput("keyboard: " + std::to_string(keys) + " keys: no per-key colour transfer");
    return 0;
  }
  const uint32_t length = static_cast<uint32_t>(keys) * 3;
  if (group < 0 || static_cast<int64_t>(group) * kKeyColourPageSize + length > kColourMemorySize) {
    DebugOutput("keyboard: custom light group " + std::to_string(group) + " refused");
    return 0;
  }
  return length;
}

uint8_t Scaled(uint8_t component, uint8_t alpha, ColourScale scale) {
  return scale == ColourScale::ByAlpha ? static_cast<uint8_t>((component * alpha) >> 8) : component;
}

}  // namespace

int KeyColourSlot(size_t keyIndex, const KeyLedMap& leds) {
  if (keyIndex >= leds.size()) return -1;
  const int led = leds[keyIndex];
  if (led < 0 || led >= kMaxKeyPositions) return -1;
  if (keyIndex == kEnterKey && led == kEnterLed) return kBackslashLed;
  if (keyIndex == kBackslashKey && led == kBackslashLed) return kEnterLed;
  return led;
}

KeyColourBuffer BuildKeyColourBuffer(std::span<const CustomKeyColour> colours,
                                     const KeyLedMap& leds, ColourScale scale) {
  KeyColourBuffer buffer{};
  for (size_t key = 0; key < colours.size(); ++key) {
    const int slot = KeyColourSlot(key, leds);
    if (slot < 0) continue;
    const CustomKeyColour& colour = colours[key];
    uint8_t* at = buffer.data() + 3 * slot;
    at[0] = Scaled(colour.red, colour.alpha, scale);
    at[1] = Scaled(colour.green, colour.alpha, scale);
    at[2] = Scaled(colour.blue, colour.alpha, scale);
  }
  return buffer;
}

void TakeKeyColourBuffer(const KeyColourBuffer& buffer, const KeyLedMap& leds,
                         std::span<CustomKeyColour> colours) {
  for (size_t key = 0; key < colours.size(); ++key) {
    const int slot = KeyColourSlot(key, leds);
    if (slot < 0) continue;
    const uint8_t* at = buffer.data() + 3 * slot;
    colours[key].red = at[0];
    colours[key].green = at[1];
    colours[key].blue = at[2];
  }
}

int WriteKeyColourBuffer(CHidTransport& transport, const KeyColourBuffer& buffer, int keys,
                         int group) {
  const uint32_t length = TransferLength(keys, group);
  if (length == 0) return 0;
  return transport.WriteKeyColors(buffer.data(), length, static_cast<uint32_t>(group),
                                  kKeyColourPageSize);
}

int ReadKeyColourBuffer(CHidTransport& transport, KeyColourBuffer& buffer, int keys, int group) {
  const uint32_t length = TransferLength(keys, group);
  if (length == 0) return 0;
  return transport.ReadKeyColors(buffer.data(), length, static_cast<uint32_t>(group),
                                 kKeyColourPageSize);
}
